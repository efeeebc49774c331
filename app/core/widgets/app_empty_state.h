#pragma once
// The centred empty-state block: an icon in a tinted disc, a title, an optional message
// and an optional action, entering one after another.

#include <QMargins>
#include <QPointer>
#include <QVector>
#include <QWidget>

namespace kelvra {

class AppEntrance;

class AppEmptyState : public QWidget {
    Q_OBJECT
public:
    // message empty: none; action null: none (the block takes ownership of it).
    AppEmptyState(const QString &title, const QString &message, char32_t icon, const QColor &accent,
                  QWidget *action = nullptr, QMargins padding = {}, QWidget *parent = nullptr);

    // The parts in order (disc, title, message, action), each wrapped in its entrance.
    [[nodiscard]] const QVector<AppEntrance *> &parts() const { return m_parts; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] int partHeight(int index, int width) const;
    [[nodiscard]] int gapBefore(int index) const;

    QMargins m_padding;
    QVector<AppEntrance *> m_parts;
};

} // namespace kelvra
