#pragma once
// The alternatives of an objective question: a grid of image tiles when every one of
// several alternatives is only an image, otherwise simple rows or branded tiles by the
// bank's card style. It keeps no answer state: selection, confirmation and struck
// alternatives come in, taps go out, and the owner rebuilds it.

#include "core/models/alternative_model.h"
#include "core/widgets/questions/shared/questions_themed_view.h"

#include <QList>
#include <QSet>
#include <functional>
#include <optional>

namespace kelvra {

class AlternativeItem;

class QuestionAlternatives : public QuestionsThemedView {
    Q_OBJECT
public:
    struct Inputs {
        QList<AlternativeModel> alternatives;
        std::optional<QString> selectedAlternativeId;
        std::function<void(const QString &)> onSelect;
        std::optional<QString> correctAlternativeId;
        bool isConfirmed = false;
        bool isMarkdown = false;
        QSet<QString> eliminatedIds;
        std::function<void(const QString &)> onToggleEliminate;  // empty: no striking
    };

    enum class Layout { imageGrid, simple, kelvra };

    explicit QuestionAlternatives(Inputs inputs, QWidget *parent = nullptr);

    [[nodiscard]] Layout chosenLayout() const { return m_layout; }
    [[nodiscard]] QList<AlternativeItem *> items() const;
    // Another choice and other struck alternatives, with each alternative's laid-out
    // content kept (text and formulas are not shaped again). Safe from inside a tap on one
    // of them: the old tiles go after the event.
    void showAnswer(const std::optional<QString> &selected, const QSet<QString> &eliminated);

    // The address of an image-only alternative, or none.
    [[nodiscard]] static std::optional<QString> imageOnlyUrl(const AlternativeModel &alternative);
    [[nodiscard]] static Layout layoutFor(const QList<AlternativeModel> &alternatives, bool simpleStyle);
    // Image tiles per row at an available width.
    [[nodiscard]] static int imageGridColumns(qreal width);

    static constexpr int kImageGridGap = 10;
    static constexpr int kImageGridThreeColumns = 560;

protected:
    void themeChanged() override;

private:
    void rebuild(bool keepContent = false);

    Inputs m_inputs;
    Layout m_layout = Layout::kelvra;
    QWidget *m_body = nullptr;
};

} // namespace kelvra
