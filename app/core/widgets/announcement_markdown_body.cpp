/*
 * Shows notice Markdown in a styled view and supplies the widgets for its pictures. The body
 * configures the view, filters the links it reports and converts between its own width and the
 * view's through the insets. Each picture widget starts loading in its constructor and ends in
 * finish, whether it came from a packed file, from the network or not at all. Its new height then
 * travels up as a layout request, which the body passes on to its own holder.
 */
#include "core/widgets/announcement_markdown_body.h"

#include "core/app/app_paths.h"
#include "core/utils/open_url.h"
#include "core/widgets/figure_provider.h"
#include "platform/async/async.h"
#include "platform/text/markdown_view.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/text_block.h"
#include "platform/ui/tokens.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>
#include <QUrl>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kBrokenImageGlyph = 0xE1C0; // image-off
constexpr qreal kNoticeImageRadius = 8;
constexpr int kNoticeImageGap = 8;
constexpr int kNoticeRingSize = 28;
constexpr qreal kNoticeRingWidth = 3;
// With 36 steps to a turn, the ring goes round once in 36 * 40 = 1440 ms.
constexpr int kSpinEveryMs = 40;
constexpr int kFallbackIcon = 22;
const ui::TextStyle kFallbackTextStyle{13, ui::FontWeight::Regular};

MarkdownTextStyle textAt(qreal size, const QColor &color, int weight = QFont::Normal, qreal lineHeight = 0)
{
    MarkdownTextStyle t;
    t.families = {QString::fromLatin1(ui::FontFamily)};
    t.size = size;
    t.color = color;
    t.weight = weight;
    t.lineHeight = lineHeight;
    return t;
}

// Packed pictures decoded once per file: a notice is built again on every status change.
QImage packedPicture(const QString &file)
{
    // Entries stay for the life of the process. A file that fails to decode is kept as a null
    // image, so it is not read again, and a later change on disk is not noticed. The table has no
    // lock: call this from the GUI thread only.
    static QHash<QString, QImage> decoded;
    auto it = decoded.constFind(file);
    if (it == decoded.constEnd())
        it = decoded.insert(file, QImage(file));
    return *it;
}

} // namespace

// Sizes are offsets from the base, so the whole sheet grows with it: at 15 the six headings are
// 26, 22, 19, 17, 16 and 15.
MarkdownStyle AnnouncementMarkdownBody::styleFor(qreal s)
{
    const QColor white = ui::color::TextPrimary.color();
    const QColor grey = ui::color::TextBody.color();
    const QColor muted = ui::color::TextMuted.color();
    const QColor gold = ui::color::Gold.color();
    MarkdownStyle m;
    m.paragraph = textAt(s, white, QFont::Normal, 1.65);
    m.paragraphSpaceBelow = 12;
    m.headings[0] = textAt(s + 11, white, QFont::Bold, 1.3);
    m.headings[1] = textAt(s + 7, white, QFont::Bold, 1.35);
    m.headings[2] = textAt(s + 4, white, QFont::DemiBold, 1.4);
    m.headings[3] = textAt(s + 2, white, QFont::DemiBold);
    m.headings[4] = textAt(s + 1, grey, QFont::DemiBold);
    m.headings[5] = textAt(s, muted, QFont::DemiBold);
    m.headingSpaceAbove = {8, 6, 4, 0, 0, 0};
    m.headingSpaceBelow = {10, 8, 6, 0, 0, 0};
    m.strongWeight = QFont::Bold;
    m.strongColor = white;
    m.emphasisColor = white;
    m.linkColor = gold;
    m.linkHoverColor = gold;
    m.linkUnderline = true;
    m.linkHoverUnderline = true;
    m.codeFamilies = {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")};
    // Makes inline code one unit smaller than the paragraph text: 14 / 15 at base 15. The base
    // must not be 0.
    m.codeScale = (s - 1) / s;
    m.codeColor = gold;
    m.codeBackground = ui::color::Hairline.color();
    m.codeBlock = textAt(s - 1, white, QFont::Normal, 1.5);
    // textAt has filled in the interface font, so the fixed-width families must be set after it.
    m.codeBlock.families = m.codeFamilies;
    m.codeBlockBackground = ui::color::Hairline.color();
    m.codeBlockBorder = ui::color::Outline.color();
    m.codeBlockRadius = 8;
    m.codeBlockPadding = 14;
    m.quote = textAt(s, grey, QFont::Normal, 1.6);
    m.quote->italic = true;
    m.quoteBackground = ui::color::Accent.withAlpha(0.06).color();
    m.quoteBarColor = ui::color::Accent.color();
    m.quoteBarWidth = 3;
    m.quoteRadius = 4;
    m.quotePadding = QMarginsF(16, 8, 8, 8);
    m.bulletColor = gold;
    m.listIndent = 20;
    m.tableBorderColor = ui::color::Outline.color();
    m.tableHeadBackground = ui::color::Hairline.color();
    m.ruleColor = ui::color::Outline.color();
    m.ruleThickness = 1;
    m.blockSpacing = 8;
    m.imageSpacing = 0; // the pictures keep their own 8 above and below
    m.selectionBackground = ui::color::Accent.withAlpha(0.45).color();
    return m;
}

// Narrows the target in steps: the form of the URL, its path segments, the cleaned path and last
// the real location on disk. "asset:assets/img/a.png" loses its "assets/" prefix and becomes
// img/a.png under the root. The answer is the canonical path, so different spellings of one file
// share an entry in the picture cache.
std::optional<QString> AnnouncementMarkdownBody::resolveAssetTarget(const QString &target)
{
    const QUrl url(target.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("asset") || !url.host().isEmpty() || url.hasQuery()
        || url.hasFragment())
        return std::nullopt;
    // path() answers the percent-decoded text, so an encoded ".." or backslash is caught by the
    // checks below as well.
    QString path = url.path();
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
        return std::nullopt;
    // Checked before cleanPath, which would fold such segments away and hide them.
    const QStringList segments = path.split(QLatin1Char('/'));
    if (segments.contains(QStringLiteral("..")) || segments.contains(QStringLiteral(".")))
        return std::nullopt;
    // Packed paths are written as the application names them ("assets/…") or from the
    // folder itself; both land under the same root.
    if (path.startsWith(QLatin1String("assets/")))
        path = path.mid(7);
    const QString root = QDir::cleanPath(AppPaths::asset(QString()));
    const QString file = QDir::cleanPath(AppPaths::asset(path));
    // The slash makes this a test for the folder and not for a mere name prefix: a sibling called
    // "assets-old" does not match. The root itself is refused too.
    if (!file.startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    // A link inside the folder may still point out of it.
    const QFileInfo info(file);
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    // Empty when the file does not exist, so a missing picture gives no target either. The root is
    // made canonical as well, or a root reached through a link would match nothing.
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || canonicalRoot.isEmpty() || !canonical.startsWith(canonicalRoot + QLatin1Char('/')))
        return std::nullopt;
    return canonical;
}

std::optional<QString> AnnouncementMarkdownBody::linkTarget(const QString &target)
{
    const auto url = webLinkTarget(target);
    if (!url)
        return std::nullopt;
    return url->toString(QUrl::FullyEncoded);
}

AnnouncementMarkdownBody::AnnouncementMarkdownBody(QString markdown, QMargins insets, qreal baseSize, QWidget *parent)
    : QWidget(parent), m_view(new MarkdownView(this)), m_insets(insets), m_baseSize(baseSize)
{
    // Without this flag a layout would not ask heightForWidth, and wrapped text would get a height
    // unrelated to its width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_view->setMathEnabled(false);
    m_view->setLinkSchemes({QStringLiteral("http"), QStringLiteral("https")});
    m_view->setRenderOptions(MarkdownRenderOptions{.softBreaksAsLineBreaks = false, .mathPreprocessor = {}});
    m_view->setMarkdownStyle(styleFor(baseSize));
    m_view->setSelectable(true);
    m_view->setImageBuilder([](const QString &url, const QString &alt, QWidget *parent) -> QWidget * {
        return new NoticeMarkdownImage(url, alt, parent);
    });
    connect(m_view, &MarkdownView::linkActivated, this, &AnnouncementMarkdownBody::openLink);
    // The text goes in last, once the style, options and image builder are in place.
    m_view->setMarkdown(markdown);
}

void AnnouncementMarkdownBody::setMarkdown(const QString &markdown)
{
    m_view->setMarkdown(markdown);
    updateGeometry();
}

// The view's target is checked again here before it is opened. linkOpened is emitted only when
// openURL returned without throwing.
void AnnouncementMarkdownBody::openLink(const QString &target)
{
    const auto url = linkTarget(target);
    if (!url)
        return;
    try {
        openURL(*url);
        Q_EMIT linkOpened(*url);
    } catch (...) {
        // A link that cannot be opened changes nothing and says nothing.
    }
}

int AnnouncementMarkdownBody::heightForWidth(int width) const
{
    // The text gets the width without the insets: 360 with 16 on either side leaves 328. The floor
    // of 1 covers a width smaller than the insets.
    const int inner = std::max(1, width - m_insets.left() - m_insets.right());
    return m_view->heightForWidth(inner) + m_insets.top() + m_insets.bottom();
}

QSize AnnouncementMarkdownBody::sizeHint() const
{
    // Before there is a width to go by, 360 stands in, so that the hint has a plausible height.
    const int w = width() > 0 ? width() : 360;
    return {w, heightForWidth(w)};
}

void AnnouncementMarkdownBody::resizeEvent(QResizeEvent *)
{
    // The view is in no layout, so it is placed by hand, with the same insets heightForWidth
    // subtracts.
    m_view->setGeometry(rect().marginsRemoved(m_insets));
}

bool AnnouncementMarkdownBody::event(QEvent *event)
{
    // Qt posts this to a parent without a layout when a child calls updateGeometry, as
    // NoticeMarkdownImage does in finish.
    if (event->type() == QEvent::LayoutRequest) {
        // The text's height changed (a picture settled): the holder lays out again.
        updateGeometry();
        return true;
    }
    return QWidget::event(event);
}

NoticeMarkdownImage::NoticeMarkdownImage(QString target, QString alt, QWidget *parent)
    : QWidget(parent), m_target(std::move(target)), m_alt(std::move(alt))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(fallbackText());
    // A packed picture, or a target that cannot be loaded, has settled before the constructor
    // returns, so no one outside hears that settled(); look at state() instead.
    startLoading();
}

NoticeMarkdownImage::~NoticeMarkdownImage() = default;

QString NoticeMarkdownImage::fallbackText() const
{
    // Alternative text of nothing but spaces counts as none, so the box still says something.
    return m_alt.trimmed().isEmpty() ? m_target : m_alt;
}

// An asset target finishes at once with its picture or a null image. Anything else needs a valid
// http or https URL with a host and a current provider; otherwise it fails at once. Only a real
// network load leaves the widget in the loading state with the ring turning.
void NoticeMarkdownImage::startLoading()
{
    const QUrl url(m_target.trimmed(), QUrl::TolerantMode);
    if (url.scheme() == QLatin1String("asset")) {
        const auto file = AnnouncementMarkdownBody::resolveAssetTarget(m_target);
        finish(file ? packedPicture(*file) : QImage());
        return;
    }
    const QString scheme = url.scheme().toLower();
    FigureProvider *provider = FigureProvider::current();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()
        || !provider) {
        m_network = true;
        finish(QImage());
        return;
    }
    m_network = true;
    m_spinTimer = startTimer(kSpinEveryMs);
    // The widget may be deleted while the load is running; the guarded pointer is then null and
    // the result is dropped.
    const QPointer<NoticeMarkdownImage> self(this);
    // The values are passed as parameters and not captured: a coroutine copies its parameters into
    // its own frame, while the lambda object is gone once this statement ends.
    fireAndForget([](QPointer<NoticeMarkdownImage> image, FigureProvider *loader, QString target) -> QCoro::Task<> {
        QImage decoded;
        try {
            const QByteArray bytes = co_await loader->load(target);
            // Bytes that are not a readable picture give a null image, which ends in the same
            // failed state as an exception.
            decoded = QImage::fromData(bytes);
        } catch (...) {
            decoded = QImage();
        }
        if (image)
            image->finish(std::move(decoded));
    }(self, provider, m_target.trimmed()), "notice picture");
}

// The single way out of loading; a null image means failed. The timer is stopped first, and
// settled() comes last, so listeners see the final state and image.
void NoticeMarkdownImage::finish(QImage image)
{
    if (m_spinTimer) {
        killTimer(m_spinTimer);
        m_spinTimer = 0;
    }
    m_image = std::move(image);
    m_state = m_image.isNull() ? State::failed : State::shown;
    updateGeometry();
    update();
    Q_EMIT settled();
}

int NoticeMarkdownImage::heightForWidth(int width) const
{
    // A network picture keeps 8 above and below, a packed one none, and the fallback box has the
    // gaps in either case. paintEvent must use the same rule, or the drawing would not fit the
    // height reserved here.
    const int gaps = m_network ? 2 * kNoticeImageGap : 0;
    switch (m_state) {
    case State::loading: return kLoadingHeight + gaps;
    case State::failed: return kFallbackHeight + 2 * kNoticeImageGap;
    case State::shown: break;
    }
    // Pictures shrink to the width but are never enlarged: 800 by 400 in a width of 400 takes 200,
    // plus 16 for a network picture. The image is not null in this state, so the division is
    // sound.
    const qreal scale = std::min<qreal>(1.0, qreal(std::max(1, width)) / m_image.width());
    return int(std::ceil(m_image.height() * scale)) + gaps;
}

QSize NoticeMarkdownImage::sizeHint() const
{
    const int w = m_state == State::shown ? m_image.width() : 320;
    return {w, heightForWidth(w)};
}

void NoticeMarkdownImage::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_spinTimer)
        return QWidget::timerEvent(event);
    m_spinStep = (m_spinStep + 1) % 36;
    update();
}

void NoticeMarkdownImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Matches the gaps in heightForWidth, with one gap taken off at the top and one at the bottom.
    const int gap = (m_network || m_state == State::failed) ? kNoticeImageGap : 0;
    const QRectF area = QRectF(rect()).adjusted(0, gap, 0, -gap);
    switch (m_state) {
    case State::loading: {
        QPainterPath box;
        box.addRoundedRect(area, kNoticeImageRadius, kNoticeImageRadius);
        p.fillPath(box, ui::color::Hairline.color());
        const QRectF ring(area.center().x() - kNoticeRingSize / 2.0, area.center().y() - kNoticeRingSize / 2.0, kNoticeRingSize, kNoticeRingSize);
        p.setPen(QPen(ui::color::Accent.withAlpha(0.25).color(), kNoticeRingWidth));
        p.drawEllipse(ring);
        // The loader tells no total size, so the ring turns instead of filling.
        p.setPen(QPen(ui::color::Accent.color(), kNoticeRingWidth, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, counterclockwise. The negative start turns the
        // quarter arc clockwise by 10 degrees a step: step 9 starts at -90 degrees, the bottom of
        // the ring.
        p.drawArc(ring, -m_spinStep * 10 * 16, 90 * 16);
        return;
    }
    case State::failed: {
        const QRectF box = area.adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(ui::color::Outline.color(), 1));
        p.setBrush(ui::color::Surface.color());
        p.drawRoundedRect(box, kNoticeImageRadius, kNoticeImageRadius);
        const QRectF icon(box.left() + ui::space::Gap, box.center().y() - kFallbackIcon / 2.0, kFallbackIcon, kFallbackIcon);
        ui::IconGlyph{kBrokenImageGlyph, qreal(kFallbackIcon), ui::color::TextMuted.color()}.paint(p, icon);
        ui::TextBlock text(fallbackText(), kFallbackTextStyle);
        text.setMaxLines(2);
        const qreal left = icon.right() + ui::space::Gap;
        // The text gets what is left between the icon and the right-hand gap, at least 1, and its
        // laid-out height is used to centre it.
        const qreal h = text.layout(std::max<qreal>(1, box.right() - ui::space::Gap - left));
        text.paint(p, QPointF(left, box.center().y() - h / 2), ui::color::TextBody.color());
        return;
    }
    case State::shown: break;
    }
    // The same scaling as in heightForWidth; a picture narrower than the area stays at the left
    // edge.
    const qreal scale = std::min<qreal>(1.0, area.width() / m_image.width());
    const QSizeF drawn(m_image.width() * scale, m_image.height() * scale);
    const QRectF target(area.left(), area.top(), drawn.width(), drawn.height());
    // Only network pictures have their corners rounded; packed ones are drawn to their full
    // rectangle.
    if (m_network) {
        QPainterPath clip;
        clip.addRoundedRect(target, kNoticeImageRadius, kNoticeImageRadius);
        p.setClipPath(clip);
    }
    p.drawImage(target, m_image);
}

} // namespace kelvra

#include "moc_announcement_markdown_body.cpp"
