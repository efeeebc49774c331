#pragma once
// The figures below a statement: "Figura" or "Figuras (n)", then the grid.

#include "core/models/question_asset_model.h"
#include "core/widgets/questions/shared/questions_themed_view.h"

#include <QList>

class QLabel;

namespace kelvra {

class QuestionImagesGrid;

class QuestionImagesSection : public QuestionsThemedView {
    Q_OBJECT
public:
    explicit QuestionImagesSection(QList<QuestionAssetModel> assets, QWidget *parent = nullptr);

    [[nodiscard]] static QString title(qsizetype count);
    [[nodiscard]] QuestionImagesGrid *grid() const { return m_grid; }

protected:
    void themeChanged() override;

private:
    QLabel *m_title = nullptr;
    QuestionImagesGrid *m_grid = nullptr;
};

} // namespace kelvra
