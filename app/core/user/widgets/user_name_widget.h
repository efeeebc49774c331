#pragma once
// A user's display name: plain text in the caller's style, or, for an animated name
// style, the same text filled with a sliding gradient (AnimatedNameWidget). Both lay the
// text out alike, so swapping one for the other moves nothing.

#include "core/user/models/name_style_config.h"
#include "platform/ui/animation.h"
#include "platform/ui/tokens.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QStaticText>
#include <QWidget>
#include <optional>

namespace kelvra {

struct UserNameParams {
    QString name{};
    std::optional<NameStyleConfig> nameStyle{};
    ui::TextStyle textStyle{};
    QColor color = QColor(Qt::white); // the plain variant's colour
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    int maxLines = 1; // one line: the rest is elided
};

// The text as both variants lay it out: elided to width on one line, else wrapped.
class NameText {
public:
    static QString shown(const UserNameParams &params, const QFont &font, int width);
    static int flags(const UserNameParams &params);
};

class AnimatedNameWidget : public QWidget {
    Q_OBJECT
public:
    AnimatedNameWidget(UserNameParams params, QWidget *parent = nullptr);
    void setParams(UserNameParams params);

    [[nodiscard]] double phase() const { return m_phase.value(); }
    [[nodiscard]] bool isAnimating() const { return m_phase.animating(); }
    [[nodiscard]] std::chrono::milliseconds period() const;
    // The gradient for phase t over the box the text is drawn in.
    [[nodiscard]] static QLinearGradient gradientFor(NameStyle style, double t, const QRectF &box);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void syncMotion(bool restart);

    UserNameParams m_params;
    ui::ValueAnimation m_phase;
};

class UserNameWidget : public QWidget {
    Q_OBJECT
public:
    explicit UserNameWidget(UserNameParams params, QWidget *parent = nullptr);
    void setParams(UserNameParams params);
    [[nodiscard]] const UserNameParams &params() const { return m_params; }
    [[nodiscard]] AnimatedNameWidget *animated() const { return m_animated; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void layoutText();

    UserNameParams m_params;
    QPointer<AnimatedNameWidget> m_animated;
    QFont m_font;       // laid out once per change, not per paint
    QString m_shown;
    QStaticText m_line; // a one-line name's glyphs, shaped once: lists paint hundreds of names
};

} // namespace kelvra
