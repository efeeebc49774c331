#pragma once
// The one sizing rule of the interface: fonts, icons, gaps, paddings and width caps grow
// from a phone-width column to a desktop window by a few fixed factors. It reads the
// window width on every call and stores nothing, so it follows resizes.

#include "core/widgets/single_child_host.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

namespace kelvra {

class Responsive {
public:
    // Context: any widget; the width is its window's logical width.
    explicit Responsive(const QWidget *context) : m_context(context) {}
    // A fixed width, for layout code that computes before a widget exists.
    [[nodiscard]] static Responsive forWidth(double width);

    [[nodiscard]] double width() const;
    [[nodiscard]] bool isSmallPhone() const { return width() < 375; }
    [[nodiscard]] bool isPhone() const { return width() < 600; }
    [[nodiscard]] bool isTablet() const { return width() >= 600 && width() < 1024; }
    [[nodiscard]] bool isDesktop() const { return width() >= 1024; }

    [[nodiscard]] double text(double size) const;
    [[nodiscard]] double icon(double size) const;
    [[nodiscard]] double space(double size) const { return size * scaleFactor(); }
    [[nodiscard]] QMarginsF padding() const;
    [[nodiscard]] QMarginsF paddingH() const;
    [[nodiscard]] QMarginsF paddingAll() const;
    [[nodiscard]] double maxWidth() const;
    [[nodiscard]] double maxFormWidth() const;

    // Views: the child centred in a box at most maxWidth wide, and fixed gaps.
    [[nodiscard]] QWidget *center(QWidget *child) const;
    [[nodiscard]] QWidget *verticalSpaceSmall() const { return gap(0, 8); }
    [[nodiscard]] QWidget *verticalSpaceMedium() const { return gap(0, 16); }
    [[nodiscard]] QWidget *horizontalSpaceSmall() const { return gap(8, 0); }
    [[nodiscard]] QWidget *horizontalSpaceMedium() const { return gap(16, 0); }

private:
    explicit Responsive(double width) : m_fixedWidth(width) {}
    [[nodiscard]] double scaleFactor() const;
    [[nodiscard]] double sideInset() const;
    [[nodiscard]] QWidget *gap(double w, double h) const;

    QPointer<const QWidget> m_context;
    double m_fixedWidth = -1;
};

// The `r` accessor: Responsive for a widget's window.
[[nodiscard]] inline Responsive r(const QWidget *context)
{
    return Responsive(context);
}

// Centres one child horizontally, capping its width; it takes the child's height.
class CenteredBox : public SingleChildHost {
    Q_OBJECT
public:
    CenteredBox(QWidget *child, std::function<double()> maxWidth, QWidget *parent = nullptr);
    // The box owns the function, so it may capture the box itself.
    void setMaxWidth(std::function<double()> maxWidth) { m_maxWidth = std::move(maxWidth); updateGeometry(); }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int w) const override;

protected:
    [[nodiscard]] QRect childGeometry() const override;
    bool event(QEvent *event) override;

private:
    [[nodiscard]] int childWidth(int boxWidth) const;

    std::function<double()> m_maxWidth;
};

} // namespace kelvra
