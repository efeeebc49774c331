#pragma once
// The cover picker of the edit page's "Capa" card: the chosen cover's description over a
// grid of all 23 covers as thumbnails, in catalogue order. Exactly one thumbnail is
// selected (an unknown or absent key selects "malha"); a tap always calls back with the
// thumbnail's key, after the selection haptic. The thumbnails paint their covers complete
// and undimmed once per accent and size and keep the pictures (CoverThumbnails), so
// rebuilding or updating the picker repaints no cover.
//
//   A folha onde toda conta começa.            body 13
//   ┌──────┐ ┌──────┐ ┌──────┐                 14 below
//   │cover │ │cover │ │cover │  64 tall, 10 apart, 118 wide from 420 px,
//   └──────┘ └──────┘ └──────┘  else floor((W − 20) / 3)
//   Papel q… Parábo…  Hexág…    title 12, 6 below; rows 14 apart

#include "core/widgets/profile_cover/profile_covers.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <functional>
#include <optional>

class QLabel;

namespace kelvra {

// The thumbnails' pictures: the accent-tinted gradient and the cover at progress 1 without
// falloff, clipped to corners of 11, kept per cover, accent, size and pixel ratio.
class CoverThumbnails {
public:
    [[nodiscard]] static const QImage &image(const ProfileCover &cover, const QColor &accent, QSize size, qreal dpr);
    // How many pictures were painted since the process started (tests, benchmarks).
    [[nodiscard]] static int paints();
    static void clear();
};

// One thumbnail: the kept picture in a tile whose border follows the selection over 160 ms,
// and the title under it; the description as a tooltip after 600 ms.
class CoverPickerThumb : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr int kTileHeight = 64;
    static constexpr int kTitleGap = 6;

    CoverPickerThumb(const ProfileCover &cover, QColor accent, bool selected, QWidget *parent = nullptr);
    void setThumbWidth(int width);
    void setAccent(const QColor &accent);
    void setSelected(bool selected);
    [[nodiscard]] const ProfileCover &cover() const { return *m_cover; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] int thumbWidth() const { return m_width; }
    [[nodiscard]] static int heightOf();
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const ProfileCover *m_cover;
    QColor m_accent;
    bool m_selected;
    int m_width = 118;
    ui::ValueAnimation m_selection;
};

class CoverPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 420;
    static constexpr int kWideThumb = 118;
    static constexpr int kSpacing = 10;
    static constexpr int kRunSpacing = 14;
    static constexpr int kDescriptionGap = 14;

    CoverPicker(const std::optional<QString> &currentKey, QColor accent, std::function<void(const QString &)> onSelected,
                QWidget *parent = nullptr);

    // The edited values changed: the selection (animated) and the thumbnails' accent.
    void setCurrent(const std::optional<QString> &currentKey, const QColor &accent);
    // 118 from 420 px of available width, else floor((available − 20) / 3).
    [[nodiscard]] static int thumbWidthFor(int available);
    [[nodiscard]] const QList<CoverPickerThumb *> &thumbs() const { return m_thumbs; }
    [[nodiscard]] QString description() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    [[nodiscard]] int gridHeight(int width) const;

    QLabel *m_description = nullptr;
    QList<CoverPickerThumb *> m_thumbs;
    std::function<void(const QString &)> m_onSelected;
};

} // namespace kelvra
