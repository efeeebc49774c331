#pragma once
// The room's face: a row of colour dots, a row of icon boxes tinted with the chosen
// colour (purple without one) and the lobby note. A tap on the chosen dot or box clears
// the choice; a tap on another chooses it. The note field keeps its own text after its
// first fill and reports each edit whole, untrimmed.
//
//   (●)(●)(●)(●)(●)(●)(●)(●)
//   [🏆][⚡][🔥][◎][🧠][🚀][★][⚔][▦][⚛]
//   ╭ Recado no lobby (ex.: "Bora, foco em geometria!") ╮
//   Sem telefone, @ ou link: o recado é visto por quem entrar.     0/140

#include "features/screens/simulations/widgets/config/config_tappable.h"

#include <QList>
#include <QWidget>
#include <optional>

namespace kelvra {

class ConfigTextField;

// One colour choice: a 30 × 30 disc, with a white ring and check when chosen.
class RoomColorDot : public ConfigTappable {
    Q_OBJECT
public:
    RoomColorDot(QString key, QWidget *parent = nullptr);
    [[nodiscard]] const QString &key() const { return m_key; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_key;
};

// One icon choice: a 38 × 38 rounded square, filled and drawn in the tint when chosen.
class RoomIconBox : public ConfigTappable {
    Q_OBJECT
public:
    RoomIconBox(QString key, QWidget *parent = nullptr);
    void setTint(const QColor &tint);
    [[nodiscard]] const QString &key() const { return m_key; }
    [[nodiscard]] QColor tint() const { return m_tint; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_key;
    QColor m_tint;
};

struct ConfigRoomStyleValues {
    std::optional<QString> color;
    std::optional<QString> icon;
    QString message;
};

class ConfigRoomStyleSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxNoteChars = 140;

    explicit ConfigRoomStyleSection(QWidget *parent = nullptr);

    std::function<void(std::optional<QString>)> onColorChanged;
    std::function<void(std::optional<QString>)> onIconChanged;
    std::function<void(const QString &)> onMessageChanged;

    // The note fills the field the first time only.
    void setValues(const ConfigRoomStyleValues &values);

    [[nodiscard]] QList<RoomColorDot *> dots() const { return m_dots; }
    [[nodiscard]] QList<RoomIconBox *> boxes() const { return m_boxes; }
    [[nodiscard]] ConfigTextField *noteField() const { return m_note; }

private:
    ConfigRoomStyleValues m_values;
    QList<RoomColorDot *> m_dots;
    QList<RoomIconBox *> m_boxes;
    ConfigTextField *m_note = nullptr;
};

} // namespace kelvra
