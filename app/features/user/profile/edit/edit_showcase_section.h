#pragma once
// The "Vitrine e título" card: the pinned emblems of the showcase and the equipped title.
// The places line ("N de M lugares", or the no-choice line when no pinned id resolves to an
// unlocked emblem) with "Escolher emblemas", which opens the emblem picker and stores what
// it confirms; the pinned medallions with "Deixar a vitrine escolher sozinha"; then the
// title chips: "Nenhum", the league title of the level, and each earned title. Everything
// goes through the controller's setters; the section follows the controller.
//
//   2 de 3 lugares                  [♜ Escolher emblemas]
//   ⬡ ⬡                              52 px medallions, 12 apart
//   Deixar a vitrine escolher sozinha
//   TÍTULO
//   O apelido embaixo do seu nome. …
//   (Nenhum) (♛ Aspirante) (Maratonista) …   chips 8 apart

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kelvra {

class ProfileEditController;

// A title chip: a pill whose fill, border and text follow the selection over 150 ms.
class TitleOptionChip : public ui::Pressable {
    Q_OBJECT
public:
    TitleOptionChip(QString label, QString tooltip, QColor colour, bool selected, QWidget *parent = nullptr);
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] QColor colour() const { return m_colour; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QColor m_colour;
    bool m_selected;
    ui::ValueAnimation m_selection;
};

class EditShowcaseSection : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNoChoice = QStringLiteral("Sem escolha, a vitrine mostra os seus mais raros.");
    static inline const QString kNoTitles = QStringLiteral(
        "Ainda nenhum título de conquista. O primeiro sai, por exemplo, com 3 horas seguidas de foco ou 30 dias de ofensiva.");

    explicit EditShowcaseSection(ProfileEditController *controller, QWidget *parent = nullptr);

    [[nodiscard]] QString placesText() const;
    [[nodiscard]] QList<TitleOptionChip *> titleChips() const { return m_chips; }
    // The medallions' names, in order.
    [[nodiscard]] QStringList pinnedNames() const;

private:
    void sync();
    void rebuild();
    QCoro::Task<> pickEmblems();

    QPointer<ProfileEditController> m_ctrl;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_content = nullptr;
    QLabel *m_places = nullptr;
    QList<TitleOptionChip *> m_chips;
    QList<std::optional<QString>> m_chipCodes;
    QStringList m_pinnedNames;
    QString m_shape; // what the content was built for; another shape rebuilds it
};

} // namespace kelvra
