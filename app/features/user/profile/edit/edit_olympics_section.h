#pragma once
// The "Olimpíadas" card: the featured olympiads as tags with "Trocar" (or "Escolher"),
// which opens the featured picker and stores what it confirms; then the shortcuts to the
// medal and goal editors, whose counts come from the controller's olympics block. The
// editors save at once themselves; the controller reloads the block after their writes.
//
//   EM DESTAQUE
//   Até 4 olimpíadas viram etiqueta embaixo do seu nome.
//   [OBMEP] [OBF] [✎ Trocar]                      tags 8 apart, centred across
//   MEDALHAS E OBJETIVOS
//   Gravam na hora. …
//   [🏅 2 resultados · adicionar] [◎ 1 de 3 objetivos · criar]

#include "features/user/profile/models/olympiad_ref.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace kelvra {

class EditOutlinedButton;
class ProfileEditController;

// A featured olympiad's tag: the short name in the olympiad's colour.
class OlympiadTag : public QWidget {
    Q_OBJECT
public:
    explicit OlympiadTag(OlympiadRef olympiad, QWidget *parent = nullptr);
    [[nodiscard]] QColor colour() const { return m_colour; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    OlympiadRef m_olympiad;
    QColor m_colour;
};

class EditOlympicsSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGoalLimit = 3;

    explicit EditOlympicsSection(ProfileEditController *controller, QWidget *parent = nullptr);

    // "Adicionar resultado", else "1 resultado · adicionar" / "N resultados · adicionar".
    [[nodiscard]] static QString resultsLabel(qsizetype medals);
    // "Criar objetivo", else "N de 3 objetivos · criar".
    [[nodiscard]] static QString goalsLabel(qsizetype goals);

    [[nodiscard]] QList<OlympiadTag *> tags() const { return m_tags; }
    [[nodiscard]] EditOutlinedButton *featuredButton() const { return m_featured; }
    [[nodiscard]] EditOutlinedButton *resultsButton() const { return m_results; }
    [[nodiscard]] EditOutlinedButton *goalsButton() const { return m_goals; }

private:
    void sync();
    void rebuild();
    QCoro::Task<> pickFeatured();
    QCoro::Task<> openMedal();
    QCoro::Task<> openGoal();

    QPointer<ProfileEditController> m_ctrl;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_content = nullptr;
    QList<OlympiadTag *> m_tags;
    EditOutlinedButton *m_featured = nullptr;
    EditOutlinedButton *m_results = nullptr;
    EditOutlinedButton *m_goals = nullptr;
    QString m_shape;
};

} // namespace kelvra
