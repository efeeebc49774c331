/*
 * Draws the edit page's profile preview from three sources: the controller's values, and the name
 * and bio texts handed in by its owner. The constructor builds the fixed skeleton (eyebrow, card,
 * cover, ring, name, handle) and then calls sync, which also runs on the controller's changed
 * signal and whenever setTexts brings a different text. sync pushes new settings into the lasting
 * widgets but throws away and rebuilds the chip and bio rows below the handle. heightFor repeats
 * the conditions by which sync adds rows, so a row added or removed in one has to be matched in
 * the other.
 */
#include "features/user/profile/edit/edit_live_preview.h"

#include "core/theme/app_theme.h"
#include "core/user/league/league_skin.h"
#include "core/user/widgets/user_name_widget.h"
#include "core/widgets/profile_type.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "core/widgets/profile_cover/profile_cover_view.h"
#include "features/user/profile/edit/accent_color_picker.h"
#include "features/user/profile/edit/edit_kit.h"
#include "features/user/profile/widgets/header/avatar_frame_ring.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

namespace kelvra {

namespace {
constexpr char32_t kPreviewEyeGlyph = 0xE0BA;
constexpr char32_t kPreviewTitleGlyph = 0xE1D6;
constexpr char32_t kPreviewOlympiadGlyph = 0xE0D1;
constexpr char32_t kPreviewStreakGlyph = 0xE0D2;
constexpr char32_t kPreviewStateGlyph = 0xE111;
constexpr qreal kPreviewEyeSize = 14;
constexpr int kPreviewEyeGap = ui::space::Px6;
constexpr int kPreviewEyebrowGap = ui::space::Px10;
constexpr qreal kPreviewCardRadius = 20;
// One less than the card's radius: the card layout leaves a 1 px margin for the painted border, so
// the cover's corners run just inside it.
constexpr qreal kPreviewInnerRadius = 19;
constexpr double kPreviewFalloff = 0.5;
constexpr qreal kPreviewNameSize = 20;
constexpr qreal kPreviewHandleSize = 12.5;
constexpr int kPreviewBioLines = 2;
constexpr qreal kPreviewBioLineHeight = 1.4;
constexpr int kPreviewChipGap = ui::space::Px6;
constexpr int kPreviewOlympiadGap = ui::space::Px5;
constexpr int kPreviewCardBottom = ui::space::Px12;
constexpr int kPreviewDetailInset = ui::space::Px16;
const QColor kPreviewStreakOrange{0xFFFF9600};
constexpr qreal kPcIcon = 11;
constexpr qreal kPcText = 11.5;
constexpr int kPcIconGap = ui::space::Px4;
constexpr int kPcPadH = ui::space::Px10;
constexpr int kPcPadV = ui::space::Px4;
constexpr double kPcFill = 0.6;
constexpr double kPcBorder = 0.3;

// Measuring and painting both take their style from here; a size or weight changed in only one of
// them would cut labels short or leave them off centre.
ProfileTextStyle chipText()
{
    ProfileTextStyle s = ProfileType::body(kPcText);
    s.weight = int(ui::FontWeight::SemiBold);
    s.color = ui::color::TextPrimary;
    s.lineHeight = 1.3;
    return s;
}

// The card's outline; its content is clipped by the cover's own rounded top corners.
class PreviewCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(ui::color::Hairline), ui::space::Hairline));
        // The half-pixel inset centres the 1 px pen inside the widget; on the bare rect, half of
        // the stroke would fall outside and be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPreviewCardRadius, kPreviewCardRadius);
    }
};

// The bio centred in at most two lines, the last cut with an ellipsis.
class PreviewBio : public QWidget {
public:
    // The height depends on how the text wraps, so the size policy announces height-for-width and
    // the layout asks heightForWidth with the real width.
    explicit PreviewBio(QString text) : m_text(std::move(text))
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setAccessibleName(m_text);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        // One line is 12.5 * 1.4 = 17.5 px, so one line gives 18 after rounding up and two give
        // 35. The minimum of one keeps a line's height even if the layout returns no lines.
        return int(std::ceil(std::max<qsizetype>(1, lines(width).size()) * lineHeight()));
    }
    // 300 is only an assumed width for the hint; the final height comes from heightForWidth.
    [[nodiscard]] QSize sizeHint() const override { return {300, heightForWidth(300)}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, int(std::ceil(lineHeight()))}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const ProfileTextStyle s = ProfileType::body(kPreviewHandleSize);
        p.setFont(s.font());
        p.setPen(s.color);
        qreal y = 0;
        for (const QString &line : lines(width())) {
            p.drawText(QRectF(0, y, width(), lineHeight()), Qt::AlignHCenter | Qt::AlignVCenter, line);
            y += lineHeight();
        }
    }

private:
    [[nodiscard]] static qreal lineHeight() { return kPreviewHandleSize * kPreviewBioLineHeight; }
    // Breaks the text into the rows that are painted. heightForWidth and paintEvent both call it,
    // so the reserved height and the drawn rows agree for the same width.
    [[nodiscard]] QStringList lines(int width) const
    {
        const QFont font = ProfileType::body(kPreviewHandleSize).font();
        QTextLayout layout(m_text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList out;
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // The width must be set before the line's start and length are read, as this is what
            // decides where it wraps. At least 1 px is used because the widget may have no width
            // yet.
            line.setLineWidth(std::max(1, width));
            // On the last permitted line everything left over is taken, not just what fits, so
            // that elidedText can see the overflow and add the ellipsis. simplified folds line
            // breaks and runs of spaces into single spaces, keeping the remainder on one row. A
            // text that fits on one line never gets here.
            if (out.size() == kPreviewBioLines - 1) {
                const QString rest = m_text.mid(line.textStart()).simplified();
                out << QFontMetrics(font).elidedText(rest, Qt::ElideRight, std::max(1, width));
                break;
            }
            out << m_text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return out;
    }
    QString m_text;
};

// The cover and the framed avatar over it; laid out again whenever its width changes.
class PreviewHead : public QWidget {
public:
    // The callback runs on each resize and positions children that no layout manages, so the head
    // needs no knowledge of the cover or the ring.
    explicit PreviewHead(std::function<void()> onResize) : m_onResize(std::move(onResize)) {}

protected:
    void resizeEvent(QResizeEvent *) override { m_onResize(); }

private:
    std::function<void()> m_onResize;
};

// Returns a box without a parent; the layout it is added to takes it over. The items become its
// children, so deleting the box deletes its chips too.
QWidget *centredWrap(const QList<QWidget *> &items, int gap)
{
    auto *box = new QWidget;
    auto *flow = new ui::FlowLayout(gap, gap, box);
    flow->setCentredAlong(true);
    flow->setCentredAcross(true);
    for (QWidget *w : items)
        flow->addWidget(w);
    return box;
}
} // namespace

PreviewChip::PreviewChip(char32_t icon, QString label, QColor colour, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_label(std::move(label)), m_colour(std::move(colour))
{
    setObjectName(QStringLiteral("PreviewChip"));
    setAccessibleName(m_label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int PreviewChip::heightOf()
{
    // The text height is rounded up before the padding is added, so a fractional line is never
    // cut.
    return int(std::ceil(chipText().lineHeightPixels())) + 2 * kPcPadV;
}

QSize PreviewChip::sizeHint() const
{
    // Sums what paintEvent lays out from left to right: padding, 11 px icon, 4 px gap, label,
    // padding. The size policy is fixed, so this is the width the chip gets from a layout.
    return {int(std::ceil(chipText().advance(m_label) + kPcIcon + kPcIconGap)) + 2 * kPcPadH, heightOf()};
}

void PreviewChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(ui::withAlpha(ui::color::PageBackground, kPcFill));
    p.setPen(QPen(ui::withAlpha(m_colour, kPcBorder), ui::space::Hairline));
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    // The icon is centred by its own size, while the label gets the full height and is centred by
    // alignment; the label starts where the icon and its gap end.
    ui::IconGlyph{m_icon, kPcIcon, m_colour}.paint(p, QRectF(kPcPadH, (height() - kPcIcon) / 2, kPcIcon, kPcIcon));
    const ProfileTextStyle s = chipText();
    p.setFont(s.font());
    p.setPen(s.color);
    const qreal x = kPcPadH + kPcIcon + kPcIconGap;
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

// Pass the result of showsBio for withBio, since sync decides by it whether the bio row exists.
// With a bio, a title and any number of featured olympiads above zero this gives 346 + 32 + 32 =
// 410. The height does not depend on the width: a bio of one line reserves as much as one of two.
int EditLivePreview::heightFor(const ProfileEditController *controller, bool withBio)
{
    int h = withBio ? kBaseWithBio : kBase;
    // The title is looked up exactly as in sync, with the league skin's own title passed along, so
    // both reach the same answer on whether there is a title row.
    const LeagueSkin &skin = LeagueSkin::of(tierForLevel(controller->level()));
    if (controller->titleLabel(skin.title))
        h += kExtraLine;
    if (!controller->featuredOlympiads().isEmpty())
        h += kExtraLine;
    return h;
}

bool EditLivePreview::showsBio(const ProfileEditController *controller, const QString &bioText)
{
    // A bio of nothing but spaces counts as empty, which keeps a blank row from being drawn and
    // reserved.
    return controller->showBio() && !bioText.trimmed().isEmpty();
}

// The controller must not be null here, as it is read and connected directly. Later uses go
// through the QPointer m_ctrl, so the preview may outlive it.
EditLivePreview::EditLivePreview(ProfileEditController *controller, QString nameText, QString bioText, QWidget *parent)
    : QWidget(parent), m_ctrl(controller), m_nameText(std::move(nameText)), m_bioText(std::move(bioText))
{
    setObjectName(QStringLiteral("EditLivePreview"));
    m_accent = AppTheme::resolveAccent(controller->accentColor().value_or(QString()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *eyebrowRow = new QHBoxLayout;
    eyebrowRow->setContentsMargins(0, 0, 0, 0);
    eyebrowRow->setSpacing(kPreviewEyeGap);
    auto *eye = new ui::IconGlyphView({kPreviewEyeGlyph, kPreviewEyeSize, m_accent});
    eye->setFixedSize(int(kPreviewEyeSize), int(kPreviewEyeSize));
    m_eyebrowIcon = eye;
    m_eyebrow = editText(QStringLiteral("COMO OS OUTROS VEEM"), ProfileType::eyebrow(m_accent), false);
    eyebrowRow->addWidget(eye, 0, Qt::AlignVCenter);
    eyebrowRow->addWidget(m_eyebrow, 1, Qt::AlignVCenter);
    column->addLayout(eyebrowRow);
    column->addSpacing(kPreviewEyebrowGap);

    m_card = new PreviewCard;
    m_card->setObjectName(QStringLiteral("PreviewCard"));
    auto *card = new QVBoxLayout(m_card);
    card->setContentsMargins(1, 1, 1, kPreviewCardBottom);
    card->setSpacing(0);
    // The callback uses m_cover and m_ring, which are created below. That works because a widget
    // not yet visible gets its resize event only before it is shown, not during setFixedHeight.
    m_head = new PreviewHead([this] { placeHead(); });
    // 160 is the avatar's top plus its size, 72 + 88, so the head ends at the avatar's lower edge
    // while the cover stops at 116.
    m_head->setFixedHeight(kHeadBlock);
    ProfileCoverView::Settings cover;
    cover.coverKey = controller->coverTheme();
    cover.accent = m_accent;
    cover.height = kCoverHeight;
    cover.falloffCenter = kPreviewFalloff;
    cover.borderRadius = CoverCorners{kPreviewInnerRadius, kPreviewInnerRadius, 0, 0};
    // The cover and the ring are children of the head but in no layout; placeHead sets their
    // positions.
    m_cover = new ProfileCoverView(cover, m_head);
    AvatarFrameRingParams ring;
    ring.size = kAvatarSize;
    m_ring = new AvatarFrameRing(ring, m_head);
    card->addWidget(m_head);
    card->addSpacing(ui::space::Px10);

    auto *nameBox = new QVBoxLayout;
    nameBox->setContentsMargins(kPreviewDetailInset, 0, kPreviewDetailInset, 0);
    nameBox->setSpacing(0);
    UserNameParams name;
    name.textStyle = ui::TextStyle{kPreviewNameSize, ui::FontWeight::Bold, -0.035 * kPreviewNameSize};
    name.align = Qt::AlignHCenter | Qt::AlignVCenter;
    m_name = new UserNameWidget(name);
    nameBox->addWidget(m_name);
    m_handle = editText(QString(), ProfileType::body(kPreviewHandleSize), false);
    m_handle->setAlignment(Qt::AlignHCenter);
    nameBox->addWidget(m_handle);
    m_detailBox = new QWidget;
    m_details = new QVBoxLayout(m_detailBox);
    m_details->setContentsMargins(0, 0, 0, 0);
    m_details->setSpacing(0);
    nameBox->addWidget(m_detailBox);
    card->addLayout(nameBox);
    column->addWidget(m_card);
    column->addStretch(1);

    // sync is also called directly, since the signal reports only later changes. Both must come
    // after all the widgets exist, because sync reads the cover's, ring's and name's current
    // settings.
    connect(controller, &ProfileEditController::changed, this, &EditLivePreview::sync);
    sync();
}

void EditLivePreview::setTexts(const QString &nameText, const QString &bioText)
{
    // Unchanged texts return early, so the rows are not rebuilt and m_syncs does not grow.
    if (nameText == m_nameText && bioText == m_bioText)
        return;
    m_nameText = nameText;
    m_bioText = bioText;
    sync();
}

// A name left blank falls back to the handle: spaces with the username "ana" show "@ana". Once the
// controller is gone, a blank name stays empty.
QString EditLivePreview::displayName() const
{
    const QString typed = m_nameText.trimmed();
    return typed.isEmpty() && m_ctrl ? QStringLiteral("@") + m_ctrl->username() : typed;
}

std::optional<QString> EditLivePreview::titleChip() const
{
    return m_title;
}

QStringList EditLivePreview::olympiadChips() const
{
    return m_olympiads;
}

QStringList EditLivePreview::statusChips() const
{
    return m_status;
}

void EditLivePreview::sync()
{
    if (!m_ctrl)
        return;
    // Counts the runs that got past the check above; the constructor's own call makes it 1.
    ++m_syncs;
    const ProfileEditController &c = *m_ctrl;
    m_accent = AppTheme::resolveAccent(c.accentColor().value_or(QString()));
    // The member is stored as a plain QWidget, but the constructor assigns it an IconGlyphView and
    // nothing else does, which is what this cast relies on.
    static_cast<ui::IconGlyphView *>(m_eyebrowIcon)->setColor(m_accent);
    QPalette palette = m_eyebrow->palette();
    palette.setColor(QPalette::WindowText, m_accent);
    m_eyebrow->setPalette(palette);

    // Starting from the current settings keeps the height, falloff and corners given in the
    // constructor; only the key and the accent are replaced. The ring and the name below are
    // updated the same way.
    ProfileCoverView::Settings cover = m_cover->settings();
    cover.coverKey = c.coverTheme();
    cover.accent = m_accent;
    m_cover->setSettings(cover);
    // Read after setSettings so that the title belongs to the new cover. The spoken summary
    // further down reuses this name, so it has to be set before that.
    m_cover->setAccessibleName(QStringLiteral("Capa ") + m_cover->cover().title);

    const QString shown = displayName();
    AvatarFrameRingParams ring = m_ring->params();
    ring.userId = c.userId();
    ring.name = shown;
    ring.avatarConfig = c.avatarConfig();
    ring.xp = c.xp();
    ring.level = c.level();
    ring.accent = m_accent;
    ring.frame = c.frame();
    ring.tone = c.frameTone();
    m_ring->setParams(ring);

    UserNameParams name = m_name->params();
    name.name = shown;
    name.nameStyle = c.nameStyle();
    m_name->setParams(name);
    m_name->setAccessibleName(shown);
    m_handle->setText(QStringLiteral("@") + c.username());

    const LeagueSkin &skin = LeagueSkin::of(tierForLevel(c.level()));
    m_title = c.titleLabel(skin.title);
    m_olympiads.clear();
    for (const OlympiadRef &o : c.featuredOlympiads())
        m_olympiads << o.shortName;
    // Holds the trimmed text, or nothing when the bio is hidden or blank; the row below and
    // bioLine() both read it.
    m_bioShown = showsBio(&c, m_bioText) ? std::optional<QString>(m_bioText.trimmed()) : std::nullopt;
    m_status.clear();
    QList<QWidget *> status;
    // A streak of zero gets no chip even when showing it is switched on. m_status records the same
    // labels in the same order as the widgets, so add to both together.
    if (c.showStreak() && c.currentStreak() > 0) {
        status << new PreviewChip(kPreviewStreakGlyph, QString::number(c.currentStreak()), kPreviewStreakOrange);
        m_status << QString::number(c.currentStreak());
    }
    const QString state = c.state().value_or(QString());
    if (c.showState() && !state.isEmpty()) {
        status << new PreviewChip(kPreviewStateGlyph, state, ui::color::TextBody);
        m_status << state;
    }
    // The league chip has no condition, so the status row is never empty and always closes the
    // card.
    const QString league = QStringLiteral("Liga ") + skin.name;
    status << new PreviewChip(skin.icon, league, skin.primary);
    m_status << league;

    // The lines under the handle, built again: they are a few small chips.
    while (QLayoutItem *item = m_details->takeAt(0)) {
        // takeAt gives up the item but leaves its widget a child of the box. Hiding it at once
        // matters because deleteLater waits for the event loop, and until then the old row would
        // show through the new ones. Spacers have no widget, yet their items still need deleting.
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (m_title) {
        m_details->addSpacing(ui::space::Px6);
        m_details->addWidget(centredWrap({new PreviewChip(kPreviewTitleGlyph, *m_title, ui::color::Gold)}, kPreviewChipGap));
    }
    if (!m_olympiads.isEmpty()) {
        QList<QWidget *> chips;
        for (const OlympiadRef &o : c.featuredOlympiads())
            chips << new PreviewChip(kPreviewOlympiadGlyph, o.shortName, AppTheme::olympiadAccent(o.shortName));
        m_details->addSpacing(ui::space::Px8);
        m_details->addWidget(centredWrap(chips, kPreviewOlympiadGap));
    }
    if (m_bioShown) {
        m_details->addSpacing(ui::space::Px8);
        m_details->addWidget(new PreviewBio(*m_bioShown));
    }
    m_details->addSpacing(ui::space::Px10);
    m_details->addWidget(centredWrap(status, kPreviewChipGap));
    // Widgets added to a layout whose parent is already visible are otherwise shown only on a
    // later pass of the event loop. Spacer items return a null widget and are skipped.
    for (int i = 0; i < m_details->count(); ++i)
        if (QWidget *w = m_details->itemAt(i)->widget())
            w->show();

    // A negative index means the accent is not one of the palette's swatches; its raw value is
    // then read out, or nothing if none is set.
    const int swatch = accentSwatchIndex(c.accentColor());
    const QString accentName = swatch >= 0 ? accentPalette()[swatch].label : c.accentColor().value_or(QString());
    QStringList summary{m_cover->accessibleName(), QStringLiteral("Cor ") + accentName, m_ring->accessibleName()};
    // The tone is named only for frames that use one, so the description does not mention a
    // setting with no visible effect.
    if (avatarFrameInfo(c.frame()).takesTone)
        summary << QStringLiteral("Tom ") + QString::fromUtf8(frameToneInfo(c.frameTone()).label);
    if (m_title)
        summary << QStringLiteral("Título ") + *m_title;
    setAccessibleName(QStringLiteral("Prévia do perfil"));
    setAccessibleDescription(summary.join(QStringLiteral(" · ")));
    // A new frame can change where the avatar sits inside the ring widget, so the head is placed
    // again even though its width is the same.
    placeHead();
}

// square() is the avatar's area within the ring widget, and that area, not the widget, gets
// centred. With a head 400 wide and a square at (10, 10) of 88, the ring moves to x = 156 - 10 =
// 146 and y = 72 - 10 = 62, which puts the avatar at (156, 72).
void EditLivePreview::placeHead()
{
    const int w = m_head->width();
    m_cover->setGeometry(0, 0, w, kCoverHeight);
    const QRect square = m_ring->square();
    m_ring->move((w - square.width()) / 2 - square.x(), kAvatarTop - square.y());
    // Keeps the ring above the cover, which it overlaps from 72 down to 116.
    m_ring->raise();
}

} // namespace kelvra

#include "moc_edit_live_preview.cpp"
