#pragma once
// How many people the room takes, the host included: the line "Até N pessoas na sala,
// você incluído", a slider from 2 to the member cap (one division per seat, at most 48)
// with N beside it, the seats preview and the note that the host joins by itself.

#include <QWidget>
#include <functional>

class QLabel;

namespace kelvra {

class ConfigSlider;

// The seats: at most 20 discs, the first one the host's (gold, ringed, crowned), then a
// pill "+k" for the seats beyond 20. Discs are 24 wide from a 600-wide window, 20 below.
class MembersPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxDiscs = 20;

    explicit MembersPreview(QWidget *parent = nullptr);
    void setRoomSize(qint64 size);
    [[nodiscard]] int discCount() const;
    // Empty when every seat has its disc.
    [[nodiscard]] QString pillText() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] qreal disc() const;
    [[nodiscard]] qreal pillWidth() const;
    // Top-left corners of the discs (and of the pill, last) for a width.
    [[nodiscard]] QList<QPointF> place(int width) const;

    qint64 m_size = 1;
};

struct ConfigRoomValues {
    qint64 size = 10;
    qint64 cap = 10;
    friend bool operator==(const ConfigRoomValues &, const ConfigRoomValues &) = default;
};

class ConfigRoomSection : public QWidget {
    Q_OBJECT
public:
    explicit ConfigRoomSection(QWidget *parent = nullptr);

    std::function<void(qint64)> onChanged;

    void setValues(const ConfigRoomValues &values);
    [[nodiscard]] static QString sizeLine(qint64 size);
    // The slider's divisions for a member cap: one per seat above 2, within 1 to 48.
    [[nodiscard]] static int divisionsFor(qint64 cap);

    [[nodiscard]] ConfigSlider *slider() const { return m_slider; }
    [[nodiscard]] MembersPreview *preview() const { return m_preview; }
    [[nodiscard]] QLabel *line() const { return m_line; }

private:
    ConfigRoomValues m_values;
    QLabel *m_line = nullptr;
    QLabel *m_box = nullptr;
    ConfigSlider *m_slider = nullptr;
    MembersPreview *m_preview = nullptr;
};

} // namespace kelvra
