/*
 * Lays out the covers as a grid of tappable thumbnails under the description of the chosen one.
 * The picker does not change its own selection: a tap passes the key to the callback, and the
 * owner answers with setCurrent, which updates the text, the accent and the selected thumbnail.
 * Thumbnails fetch their pictures while painting from a store shared by the whole process, which
 * paints only what it lacks. Height calculation and placement repeat the same column arithmetic
 * and must stay in step, or the reported height no longer fits the grid.
 */
#include "features/user/profile/edit/cover_picker.h"

#include "features/user/profile/edit/edit_kit.h"
#include "platform/system/haptics.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kCpThumbRadius = ui::radius::Card;
constexpr qreal kThumbInnerRadius = 11;
constexpr double kThumbMix = 0.34;
constexpr qreal kThumbBorderIdle = 1;
constexpr qreal kThumbBorderSelected = 2;
constexpr std::chrono::milliseconds kThumbBorderTime = ui::duration::Ms160;
constexpr std::chrono::milliseconds kThumbTooltipDelay{600};
// Room for four full sets of 23 pictures, 92 in all, for instance four accents at one size.
constexpr qsizetype kThumbCacheCap = 23 * 4;
constexpr qreal kThumbTitleSize = 12;
constexpr int kCpColumns = 3;
constexpr qreal kPickerDescriptionSize = 13;

ProfileTextStyle thumbTitleStyle(bool selected)
{
    ProfileTextStyle s = ProfileType::body(kThumbTitleSize);
    s.weight = int(selected ? ui::FontWeight::Bold : ui::FontWeight::Medium);
    s.color = selected ? QColor(ui::color::TextPrimary) : QColor(ui::color::TextMuted);
    s.lineHeight = 1.3;
    return s;
}

// One instance serves all pickers and has no lock, so it must be used from one thread. The counter
// is separate from the pictures, and clearing them does not reset it.
struct ThumbStore {
    QHash<QString, QImage> images; // by cover, accent and pixel size
    int paints = 0;
};

ThumbStore &thumbStore()
{
    static ThumbStore store;
    return store;
}

QImage paintThumb(const ProfileCover &cover, const QColor &accent, QSize size, qreal dpr)
{
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    // A new QImage has undefined contents, and the corners outside the clip are never painted, so
    // they need clearing first.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), QSizeF(size));
    QPainterPath clip;
    clip.addRoundedRect(box, kThumbInnerRadius, kThumbInnerRadius);
    p.setClipPath(clip);
    QLinearGradient ground(box.topLeft(), box.bottomRight());
    ground.setColorAt(0, ui::blend(ui::color::Surface, accent, kThumbMix));
    ground.setColorAt(1, ui::color::PageBackground);
    p.fillRect(box, ground);
    const auto painter = cover.builder(ProfileCoverSpec{accent, 1, 0});
    painter->paint(p, box.size());
    return image;
}
} // namespace

// The result refers to an entry inside the hash. A later call may insert or remove entries and
// invalidate it, so use it at once or copy it.
const QImage &CoverThumbnails::image(const ProfileCover &cover, const QColor &accent, QSize size, qreal dpr)
{
    ThumbStore &store = thumbStore();
    const QSize pixels = (QSizeF(size) * dpr).toSize();
    const QString accentKey = QString::number(accent.rgba(), 16);
    // At a ratio of 1, the cover "malha" in #D66BFF gives "malha|ffd66bff|116x62". The accent must
    // stay the second field, because the removal below finds it by position.
    const QString key = QStringLiteral("%1|%2|%3x%4").arg(cover.key, accentKey).arg(pixels.width()).arg(pixels.height());
    if (const auto it = store.images.constFind(key); it != store.images.constEnd())
        return *it;
    // A new accent's pictures push out the others' once the store is full.
    if (store.images.size() >= kThumbCacheCap)
        store.images.removeIf([&](const auto &entry) { return entry.key().section(QLatin1Char('|'), 1, 1) != accentKey; });
    ++store.paints;
    return *store.images.insert(key, paintThumb(cover, accent, size, dpr));
}

int CoverThumbnails::paints()
{
    return thumbStore().paints;
}

void CoverThumbnails::clear()
{
    thumbStore().images.clear();
}

// Only the address of the cover is kept, so the cover must outlive the thumbnail; never pass a
// temporary.
CoverPickerThumb::CoverPickerThumb(const ProfileCover &cover, QColor accent, bool selected, QWidget *parent)
    : ui::Pressable(parent), m_cover(&cover), m_accent(std::move(accent)), m_selected(selected), m_selection(selected ? 1 : 0)
{
    setObjectName(QStringLiteral("CoverThumb"));
    setAccessibleName(cover.title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    ui::Tooltip::attach(this, cover.description, ui::TooltipPlacement::Below, kThumbTooltipDelay);
}

// Uses the bold title style for selected and unselected thumbnails alike, so all rows are equally
// tall and a selection moves nothing. It is static because the picker needs the height for its own
// layout.
int CoverPickerThumb::heightOf()
{
    return kTileHeight + kTitleGap + int(std::ceil(thumbTitleStyle(true).lineHeightPixels()));
}

// The width feeds sizeHint as well as painting, hence both the geometry notice and the repaint.
void CoverPickerThumb::setThumbWidth(int width)
{
    if (width == m_width)
        return;
    m_width = width;
    updateGeometry();
    update();
}

void CoverPickerThumb::setAccent(const QColor &accent)
{
    if (accent == m_accent)
        return;
    m_accent = accent;
    update();
}

void CoverPickerThumb::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_selection.animateTo([this] { update(); }, selected ? 1 : 0, kThumbBorderTime);
}

QSize CoverPickerThumb::sizeHint() const
{
    return {m_width, heightOf()};
}

void CoverPickerThumb::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0, 0, m_width, kTileHeight);
    // The picture sits one pixel inside the tile on each side, leaving the rim to the border: a
    // tile of 118 x 64 asks for a picture of 116 x 62.
    const QRectF inner = tile.adjusted(1, 1, -1, -1);
    const QImage &picture = CoverThumbnails::image(*m_cover, m_accent, inner.size().toSize(), devicePixelRatioF());
    p.drawImage(inner.topLeft(), picture);
    const double s = m_selection.value();
    const qreal border = ui::lerp(kThumbBorderIdle, kThumbBorderSelected, s);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ui::blend(ui::color::Hairline, m_accent, s), border));
    // The border grows from 1 to 2 while its outer edge stays on the tile's edge, because the
    // inset and the corner radius follow half the current width. At s = 0.5 it is 1.5 wide and
    // inset by 0.75.
    const qreal half = border / 2;
    p.drawRoundedRect(tile.adjusted(half, half, -half, -half), kCpThumbRadius - half, kCpThumbRadius - half);

    const ProfileTextStyle title = thumbTitleStyle(m_selected);
    p.setFont(title.font());
    p.setPen(title.color);
    const QRectF line(0, kTileHeight + kTitleGap, m_width, title.lineHeightPixels());
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, p.fontMetrics().elidedText(m_cover->title, Qt::ElideRight, m_width));
}

// Thumbnails are compared with the resolved cover, not with the given key, so a key the catalogue
// does not know still leaves one thumbnail selected. Nothing is positioned here; the first resize
// event does that.
CoverPicker::CoverPicker(const std::optional<QString> &currentKey, QColor accent,
                         std::function<void(const QString &)> onSelected, QWidget *parent)
    : QWidget(parent), m_onSelected(std::move(onSelected))
{
    setObjectName(QStringLiteral("CoverPicker"));
    const ProfileCover &current = ProfileCovers::resolve(currentKey);
    m_description = editText(current.description, ProfileType::body(kPickerDescriptionSize));
    m_description->setParent(this);
    for (const ProfileCover &c : ProfileCovers::all()) {
        auto *thumb = new CoverPickerThumb(c, accent, c.key == current.key, this);
        const QString key = c.key;
        // The lambda may hold the bare picker pointer because the thumbnail is its child and is
        // destroyed with it. An empty callback is allowed: the haptic still fires.
        thumb->onPressed = [this, key] {
            system::Haptics::current().selectionClick();
            if (m_onSelected)
                m_onSelected(key);
        };
        m_thumbs << thumb;
    }
}

void CoverPicker::setCurrent(const std::optional<QString> &currentKey, const QColor &accent)
{
    const ProfileCover &current = ProfileCovers::resolve(currentKey);
    // A new description can wrap to a different number of lines. The parent layout is told, and
    // place runs directly because no resize event follows if the picker's size stays the same.
    if (m_description->text() != current.description) {
        m_description->setText(current.description);
        updateGeometry();
        place();
    }
    for (CoverPickerThumb *t : m_thumbs) {
        t->setAccent(accent);
        t->setSelected(t->cover().key == current.key);
    }
}

QString CoverPicker::description() const
{
    return m_description->text();
}

// A width of 320 gives (320 - 20) / 3 = 100. Very narrow widths would give zero or less, so the
// result is held at 1, which also keeps the divisor in the column count positive.
int CoverPicker::thumbWidthFor(int available)
{
    if (available >= kWideFrom)
        return kWideThumb;
    return std::max(1, (available - (kCpColumns - 1) * kSpacing) / kCpColumns);
}

int CoverPicker::gridHeight(int width) const
{
    const int thumb = thumbWidthFor(width);
    // The last thumbnail in a row needs no gap after it, so one gap is added to the width before
    // dividing: 420 gives 430 / 128 = 3 columns, and 640 gives 650 / 128 = 5.
    const int perRow = std::max(1, (width + kSpacing) / (thumb + kSpacing));
    // Rounds up, so a part-filled row counts: 23 thumbnails in 3 columns give 25 / 3 = 8 rows.
    const int rows = (int(m_thumbs.size()) + perRow - 1) / perRow;
    return rows * CoverPickerThumb::heightOf() + (rows - 1) * kRunSpacing;
}

int CoverPicker::heightForWidth(int width) const
{
    return m_description->heightForWidth(width) + kDescriptionGap + gridHeight(width);
}

QSize CoverPicker::sizeHint() const
{
    const int w = kWideFrom;
    return {w, heightForWidth(w)};
}

// A zero minimum lets the surrounding layout make the picker narrower than its preferred 420,
// where the three-column sizing takes over.
QSize CoverPicker::minimumSizeHint() const
{
    return {0, 0};
}

void CoverPicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

// Positions the children by hand, reading the description's height first because the grid starts
// below it. It must run after a change of width or of the description.
void CoverPicker::place()
{
    const int w = width();
    const int descH = m_description->heightForWidth(w);
    m_description->setGeometry(0, 0, w, descH);
    const int thumb = thumbWidthFor(w);
    const int perRow = std::max(1, (w + kSpacing) / (thumb + kSpacing));
    const int h = CoverPickerThumb::heightOf();
    for (int i = 0; i < m_thumbs.size(); ++i) {
        CoverPickerThumb *t = m_thumbs[i];
        // Painting uses this stored width, not the widget's own, so it has to be set along with
        // the geometry.
        t->setThumbWidth(thumb);
        // Fills row by row: with 3 columns, index 4 lands in column 1 of row 1.
        const int col = i % perRow;
        const int row = i / perRow;
        t->setGeometry(col * (thumb + kSpacing), descH + kDescriptionGap + row * (h + kRunSpacing), thumb, h);
    }
}

} // namespace kelvra

#include "moc_cover_picker.cpp"
