/*
 * Builds and runs the chat's history panel: a header, two action rows, a search box, a scrolling
 * list grouped by age and a footer. Data comes in through setContent and is kept in the body;
 * rebuildList then filters it, groups it and replaces the whole scroll page, so tiles are
 * throwaway views. Taps travel the other way, from a tile or button through a guarded lambda to
 * the owner's AiHistoryBodyActions, and the stored conversations change only with the next
 * setContent. The layout sets button sizes, paddings, tooltips and whether the footer shows. A
 * search can be opened from its row or by a signal from AiSearchRequests.
 */
#include "features/screens/ai/widgets/ai_history_body.h"

#include "core/app/app_paths.h"
#include "core/user/models/user_profile.h"
#include "core/user/services/user_profile_service.h"
#include "core/user/widgets/user_avatar_widget.h"
#include "features/screens/ai/widgets/ai_chat_icons.h"
#include "features/screens/ai/widgets/ai_dropdown.h"
#include "features/screens/ai/widgets/ai_filled_field.h"
#include "features/screens/ai/widgets/ai_history_panel.h"
#include "features/screens/ai/widgets/ai_history_rules.h"
#include "features/screens/ai/widgets/ai_scroll_bar.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/router/router.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tinted_svg_view.h"
#include "platform/ui/tooltip.h"
#include "platform/ui/tokens.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace kelvra {

namespace {
using namespace std::chrono_literals;

constexpr int kPanelButtonCompact = 40;
constexpr int kPanelButtonWide = 32;
constexpr auto kPanelTooltipDelay = 500ms;
constexpr ui::Rgba kPanelIconIdle = ui::color::TextMuted.withAlpha(0.90);
constexpr ui::Rgba kRowHover = ui::color::Surface;
constexpr ui::Rgba kTileActive = ui::color::Hairline.withAlpha(0.55);
constexpr qreal kHistoryTileRadius = 10;
constexpr int kTilePadVCompact = 11;
constexpr int kTilePadVWide = 8;
constexpr int kHistoryPadH = ui::space::Px12;
constexpr int kRowPadVCompact = 12;
constexpr int kRowPadVWide = 9;
constexpr qreal kHistoryRowIcon = 16;
constexpr int kHeaderSparkle = 17;
constexpr qreal kHistoryHeaderIcon = 17;
constexpr qreal kTileOptionsIcon = 15;
constexpr qreal kTrashIcon = 15;
constexpr int kFooterAvatar = 30;
const ui::TextStyle kHistoryHeaderTitle{16, ui::FontWeight::Bold};
const ui::TextStyle kRowLabel{14, ui::FontWeight::Medium};
const ui::TextStyle kTileTitleActive{14, ui::FontWeight::SemiBold};
const ui::TextStyle kTileTitleIdle{14, ui::FontWeight::Medium};
const ui::TextStyle kTileTime{10, ui::FontWeight::Regular};
const ui::TextStyle kSectionText{10, ui::FontWeight::SemiBold, 0.4};
const ui::TextStyle kEmptyText{13, ui::FontWeight::Regular};
const ui::TextStyle kFooterNameStyle{14, ui::FontWeight::SemiBold};

// A plain QWidget does not paint its palette by itself; auto fill makes it draw the Window colour,
// so both settings are needed for the line to show.
QWidget *hairline(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(ui::space::Hairline);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, ui::color::Hairline.color());
    line->setPalette(pal);
    return line;
}

// One age group's heading, with the delete-all button on the first one.
class AiSectionLabel : public QWidget {
public:
    AiSectionLabel(const QString &label, QWidget *trash, QWidget *parent) : QWidget(parent)
    {
        // AiHistoryBody::sections() finds headings by this object name and reads the accessible
        // name, which keeps the label's own case while the drawn text is upper case.
        setObjectName(QStringLiteral("AiSectionLabel"));
        setAccessibleName(label);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(kHistoryPadH, ui::space::Px12, ui::space::Px4, ui::space::Px4);
        row->addWidget(new ui::TextBlockView(label.toUpper(), kSectionText, ui::color::TextMuted.color(), 1, this), 1);
        // Adding the button to the row also makes this label its parent, which sections() relies
        // on to tell which heading carries it.
        if (trash)
            row->addWidget(trash);
    }
};

// The centred note of an empty list.
class AiPanelEmptyNote : public QWidget {
public:
    AiPanelEmptyNote(bool searching, QWidget *parent) : QWidget(parent), m_searching(searching)
    {
        setAccessibleName(text());
        setMinimumHeight(140);
    }
    [[nodiscard]] QString text() const
    {
        return m_searching ? QStringLiteral("Nenhuma conversa com esse título.") : QStringLiteral("Suas conversas aparecem aqui.");
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        constexpr qreal icon = 28;
        // The icon ends 8 above the middle and the text starts at the middle. At the minimum
        // height of 140 the icon spans 34 to 62 and the text begins at 70.
        const QRectF glyph(width() / 2.0 - icon / 2, height() / 2.0 - icon - ui::space::Px8, icon, icon);
        ui::IconGlyph::of(m_searching ? ai_icon::SearchEmpty : ai_icon::Conversations, icon, ui::color::TextMuted).paint(p, glyph);
        p.setFont(ui::font(kEmptyText));
        p.setPen(ui::color::TextMuted.color());
        p.drawText(QRectF(kHistoryPadH, height() / 2.0, width() - 2 * kHistoryPadH, height() / 2.0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
    }

private:
    bool m_searching;
};

} // namespace

// ---- icon button ----

AiPanelIconButton::AiPanelIconButton(ui::IconRef icon, QString label, qreal iconSize, std::function<void()> onTap, QWidget *parent)
    : ui::Pressable(parent), m_icon(icon), m_label(std::move(label)), m_iconSize(iconSize)
{
    onPressed = std::move(onTap);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(m_label);
    ui::setAccessibleRole(this, QAccessible::Button);
    // The starting layout is looked up from the parent, or from the button itself when it has
    // none. An owner that knows the layout calls setLayout afterwards, as rebuildList does for its
    // parentless delete-all button.
    setLayout(AiLayoutScope::of(parent ? parent : this));
}

// Switches the button between 32 and 40 a side. The tooltip exists only on the wide layout: it is
// attached once, so repeated calls don't stack tips, and deleted on the compact one, where
// deleting a null pointer does nothing.
void AiPanelIconButton::setLayout(AiLayout layout)
{
    m_layout = layout;
    const int side = isWide(layout) ? kPanelButtonWide : kPanelButtonCompact;
    setFixedSize(side, side);
    if (isWide(layout)) {
        if (!ui::Tooltip::of(this))
            ui::Tooltip::attach(this, m_label, ui::TooltipPlacement::Below, kPanelTooltipDelay);
    } else {
        delete ui::Tooltip::of(this);
    }
    update();
}

void AiPanelIconButton::setContent(ui::IconRef icon, const QString &label)
{
    m_icon = icon;
    m_label = label;
    setAccessibleName(label);
    // On the compact layout there is no tip to update; the new label waits in m_label until
    // setLayout attaches one.
    if (ui::Tooltip *tip = ui::Tooltip::of(this))
        tip->setText(label);
    update();
}

void AiPanelIconButton::setGlyphOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

QString AiPanelIconButton::tooltipText() const
{
    // The lookup takes a non-const widget, hence the cast; nothing is changed through it.
    const ui::Tooltip *tip = ui::Tooltip::of(const_cast<AiPanelIconButton *>(this));
    return tip ? tip->text() : QString();
}

QSize AiPanelIconButton::sizeHint() const
{
    const int side = isWide(m_layout) ? kPanelButtonWide : kPanelButtonCompact;
    return {side, side};
}

void AiPanelIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Opacity affects the drawing only. A button at 0 is still there and would still take clicks,
    // so AiConversationTile::refreshOptions turns mouse input off separately.
    p.setOpacity(m_opacity);
    const QRectF box(width() / 2.0 - m_iconSize / 2, height() / 2.0 - m_iconSize / 2, m_iconSize, m_iconSize);
    ui::IconGlyph::of(m_icon, m_iconSize, isHovered() ? ui::color::TextPrimary : kPanelIconIdle).paint(p, box);
}

// ---- action row ----

AiPanelActionRow::AiPanelActionRow(ui::IconRef icon, QString label, std::function<void()> onTap, QWidget *parent)
    : ui::Pressable(parent), m_icon(icon), m_label(std::move(label))
{
    onPressed = std::move(onTap);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(m_label);
    ui::setAccessibleRole(this, QAccessible::Button);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AiPanelActionRow::setContent(ui::IconRef icon, const QString &label)
{
    m_icon = icon;
    m_label = label;
    setAccessibleName(label);
    update();
}

void AiPanelActionRow::setLayout(AiLayout layout)
{
    m_layout = layout;
    // The height comes from sizeHint and the vertical policy is Fixed, so the parent layout must
    // be told to ask again after the padding changes.
    updateGeometry();
}

QSize AiPanelActionRow::sizeHint() const
{
    const int pad = isWide(m_layout) ? kRowPadVWide : kRowPadVCompact;
    return {kAiPanelWidth, int(QFontMetricsF(ui::font(kRowLabel)).height()) + 2 * pad};
}

void AiPanelActionRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The highlight is inset at the sides only, so it doesn't touch the panel's edges, while the
    // icon and text keep their own padding measured from the row.
    const QRectF box = QRectF(rect()).adjusted(ui::space::Px4, 0, -ui::space::Px4, 0);
    if (isHovered()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kRowHover.color());
        p.drawRoundedRect(box, kHistoryTileRadius, kHistoryTileRadius);
    }
    const QRectF icon(kHistoryPadH, height() / 2.0 - kHistoryRowIcon / 2, kHistoryRowIcon, kHistoryRowIcon);
    ui::IconGlyph::of(m_icon, kHistoryRowIcon, ui::color::TextBody).paint(p, icon);
    p.setFont(ui::font(kRowLabel));
    p.setPen(ui::color::TextPrimary.color());
    const qreal x = icon.right() + ui::space::Gap;
    p.drawText(QRectF(x, 0, width() - x - kHistoryPadH, height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

// ---- conversation tile ----

AiConversationTile::AiConversationTile(AiConversation conversation, AiLayout layout, bool active, QString timeText,
                                       std::function<void()> onTap, std::function<void()> onRename,
                                       std::function<void()> onDelete, QWidget *parent)
    : ui::Pressable(parent), m_conversation(std::move(conversation)), m_layout(layout), m_active(active),
      m_time(std::move(timeText)), m_onRename(std::move(onRename)), m_onDelete(std::move(onDelete))
{
    onPressed = std::move(onTap);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(m_conversation.title);
    setAccessibleDescription(m_time);
    ui::setAccessibleRole(this, QAccessible::Button);
    ui::setAccessibleSelected(this, active);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Created with an empty action, since the real one needs a guarded pointer to the tile and is
    // set just below. The button must exist before sizeHint, resizeEvent and paintEvent run,
    // because all three read its size.
    m_options = new AiPanelIconButton(ai_icon::More, QStringLiteral("Opções"), kTileOptionsIcon, {}, this);
    m_options->setLayout(layout);
    QPointer<AiConversationTile> self(this);
    m_options->onPressed = [self] {
        // Making the button transparent to the mouse does not stop other ways of pressing it, so
        // visibility is checked again here.
        if (self && self->optionsShown())
            fireAndForget(self->openMenu(), "history tile menu");
    };
    // The first state is applied without a fade, so a new list page doesn't flicker its option
    // buttons in or out.
    refreshOptions(ui::Animated::No);
}

// The compact layout shows the button on each tile without waiting for a hover; on the wide one it
// appears for the hovered and the active tile.
bool AiConversationTile::optionsShown() const
{
    return !isWide(m_layout) || isHovered() || m_active;
}

// Brings the options button in line with optionsShown(). The glyph fades, but mouse input switches
// at once, so during a fade-out a click in that corner already goes to the tile instead of opening
// the menu.
void AiConversationTile::refreshOptions(ui::Animated animated)
{
    const QPointer<AiConversationTile> self(this);
    m_optionsOpacity.animateTo([self] { if (self) self->m_options->setGlyphOpacity(self->m_optionsOpacity.value()); },
                               optionsShown() ? 1 : 0, kOptionsFade, {.easing = QEasingCurve::Linear, .animated = animated});
    m_options->setAttribute(Qt::WA_TransparentForMouseEvents, !optionsShown());
}

// Runs two separate animations: the tile's own highlight and the fade of the options button.
void AiConversationTile::hoveredChanged()
{
    const QPointer<AiConversationTile> self(this);
    m_hover.animateTo([self] { if (self) self->update(); }, isHovered() ? 1 : 0, kChange);
    refreshOptions(ui::Animated::Yes);
}

// Shows the rename and delete menu anchored to the options button. The tile can be destroyed while
// the menu is open, because rebuildList replaces the page, so the item actions hold guarded
// pointers to both the menu and the tile and check each before use.
QCoro::Task<> AiConversationTile::openMenu()
{
    const QPointer<AiConversationTile> self(this);
    AiDropdown::Builder builder = [self](AiDropdownMenu &menu) {
        QPointer<AiDropdownMenu> handle(&menu);
        // The menu is closed first, because a row never closes its own menu, and only then is the
        // owner told.
        menu.addItem({.label = QStringLiteral("Renomear"), .icon = ai_icon::Pencil, .onTap = [handle, self] {
                          if (handle)
                              handle->pop();
                          if (self && self->m_onRename)
                              self->m_onRename();
                      }});
        menu.addDivider();
        menu.addItem({.label = QStringLiteral("Excluir"), .icon = ai_icon::Trash, .onTap = [handle, self] {
                          if (handle)
                              handle->pop();
                          if (self && self->m_onDelete)
                              self->m_onDelete();
                      }});
    };
    // With centerRight the menu's right edge lines up with the button's: a button ending at x =
    // 250 puts a 200 wide menu at 50, before the clamp to the margins.
    const AiDropdownOptions options{.width = 200, .anchorAlignment = AiDropdownAlignment::centerRight};
    (void)co_await AiDropdown::show(m_options, builder, AiDropdownSide::below, options);
}

QSize AiConversationTile::sizeHint() const
{
    const int pad = isWide(m_layout) ? kTilePadVWide : kTilePadVCompact;
    const qreal text = QFontMetricsF(ui::font(kTileTitleIdle)).height() + ui::space::GapText + QFontMetricsF(ui::font(kTileTime)).height();
    // The taller of the two text lines and the button sets the height. If the text takes 34, the
    // compact tile is 40 + 2 · 11 = 62, from the button, and the wide one 34 + 2 · 8 = 50, from
    // the text.
    return {kAiPanelWidth, int(std::ceil(std::max<qreal>(text, m_options->height()))) + 2 * pad};
}

void AiConversationTile::resizeEvent(QResizeEvent *)
{
    // The tile has no layout object, so the button is placed by hand on each resize, centred
    // vertically and 4 from the right edge.
    m_options->move(width() - m_options->width() - ui::space::Px4, (height() - m_options->height()) / 2);
}

void AiConversationTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The extra half pixel centres a one pixel outline on a pixel row instead of between two,
    // which keeps it sharp.
    const QRectF box = QRectF(rect()).adjusted(ui::space::Px4 + 0.5, 0.5, -ui::space::Px4 - 0.5, -0.5);
    if (m_active) {
        p.setPen(QPen(ui::color::Hairline.color(), ui::space::Hairline));
        p.setBrush(kTileActive.color());
        p.drawRoundedRect(box, kHistoryTileRadius, kHistoryTileRadius);
    } else if (m_hover.value() > 0) {
        // The active tile never takes this branch, so its fill doesn't change on hover. The
        // opacity has to return to 1 before the texts are drawn, or they would fade with the
        // highlight.
        p.setPen(Qt::NoPen);
        p.setOpacity(m_hover.value());
        p.setBrush(kRowHover.color());
        p.drawRoundedRect(box, kHistoryTileRadius, kHistoryTileRadius);
        p.setOpacity(1);
    }
    const qreal x = kHistoryPadH;
    // The button's width is kept free even while the button is faded out, so the title isn't cut
    // at a different place when the pointer enters.
    const qreal right = width() - m_options->width() - ui::space::Px8;
    const QFont titleFont = ui::font(m_active ? kTileTitleActive : kTileTitleIdle);
    const QFontMetricsF tm(titleFont);
    const QFontMetricsF sm(ui::font(kTileTime));
    // Centres the title, the gap and the time as one block.
    const qreal top = (height() - tm.height() - ui::space::GapText - sm.height()) / 2;
    p.setFont(titleFont);
    p.setPen((m_active ? ui::color::TextPrimary : ui::color::TextBody).color());
    p.drawText(QRectF(x, top, right - x, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               tm.elidedText(m_conversation.title, Qt::ElideRight, right - x));
    p.setFont(ui::font(kTileTime));
    p.setPen(ui::color::TextMuted.color());
    p.drawText(QRectF(x, top + tm.height() + ui::space::GapText, right - x, sm.height()), Qt::AlignLeft | Qt::AlignVCenter, m_time);
}

// ---- body ----

AiHistoryBody::AiHistoryBody(AiHistoryBodyActions actions, AiSearchRequests *searchRequests, QWidget *parent)
    : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("AiHistoryBody"));
    setAccessibleName(QStringLiteral("Conversas"));
    auto *column = new QVBoxLayout(this);
    // The right margin leaves free the strip where paintEvent draws the separator, which the
    // children would otherwise cover.
    column->setContentsMargins(0, 0, ui::space::Hairline, 0);
    column->setSpacing(0);

    m_header = new QWidget(this);
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(kHistoryPadH, ui::space::Px10, ui::space::Px6, ui::space::Px6);
    header->setSpacing(ui::space::GapSmall);
    header->addWidget(new ui::TintedSvgView(AppPaths::asset(QStringLiteral("icons/sparkles.svg")), QSize(kHeaderSparkle, kHeaderSparkle),
                                            ui::color::Gold.color(), m_header));
    header->addWidget(new ui::TextBlockView(QStringLiteral("Kelvra AI"), kHistoryHeaderTitle, ui::color::TextPrimary.color(), 1, m_header), 1);
    // The child widgets keep these callbacks, so each one goes through a guarded pointer and does
    // nothing once the body is gone.
    const QPointer<AiHistoryBody> self(this);
    m_close = new AiPanelIconButton(ai_icon::Close, QStringLiteral("Fechar"), kHistoryHeaderIcon, [self] {
        if (self && self->m_actions.onClose)
            self->m_actions.onClose();
    }, m_header);
    header->addWidget(m_close);
    column->addWidget(m_header);

    m_newRow = new AiPanelActionRow(ai_icon::NewConversation, QStringLiteral("Nova conversa"), [self] {
        if (self && self->m_actions.onNewConversation)
            self->m_actions.onNewConversation();
    }, this);
    column->addWidget(m_newRow);
    m_searchRow = new AiPanelActionRow(ai_icon::Search, QStringLiteral("Pesquisar conversas"), [self] {
        if (self)
            self->toggleSearch();
    }, this);
    column->addWidget(m_searchRow);

    auto *searchBox = new QWidget(this);
    auto *searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(kHistoryPadH, ui::space::Px4, kHistoryPadH, ui::space::Px8);
    m_search = new AiFilledField(QStringLiteral("Buscar pelo título…"), searchBox);
    searchRow->addWidget(m_search);
    // The box is hidden rather than the field alone, so its padding disappears too. toggleSearch
    // and openSearch reach it as the field's parent, so the field must stay a direct child of the
    // box.
    searchBox->setVisible(false);
    column->addWidget(searchBox);
    // rebuildList needs m_scroll, which is created below; nothing may change the field's text
    // before then.
    connect(m_search, &QLineEdit::textChanged, this, [this] { rebuildList(); });

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport is left unfilled so that the background painted by the body shows through.
    m_scroll->viewport()->setAutoFillBackground(false);
    styleAiScrollBar(m_scroll);
    column->addWidget(m_scroll, 1);

    m_footer = new QWidget(this);
    auto *footerColumn = new QVBoxLayout(m_footer);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(0);
    footerColumn->addWidget(hairline(m_footer));
    auto *footerRow = new QHBoxLayout;
    footerRow->setContentsMargins(kHistoryPadH, ui::space::Px10, ui::space::Px6, ui::space::Px10);
    footerRow->setSpacing(ui::space::Gap);
    // The slot has a fixed size, so the name doesn't shift when the avatar is missing or being
    // replaced.
    m_avatarSlot = new QWidget(m_footer);
    m_avatarSlot->setFixedSize(kFooterAvatar, kFooterAvatar);
    footerRow->addWidget(m_avatarSlot);
    m_footerName = new ui::TextBlockView(QStringLiteral("Você"), kFooterNameStyle, ui::color::TextPrimary.color(), 1, m_footer);
    footerRow->addWidget(m_footerName, 1, Qt::AlignVCenter);
    m_settings = new AiPanelIconButton(ai_icon::Settings, QStringLiteral("Configurações"), kHistoryHeaderIcon, [self] {
        if (!self)
            return;
        // The router is passed as a parameter rather than captured: parameters are copied into the
        // coroutine's frame, while captures live in the lambda object, which is destroyed at the
        // end of this statement.
        if (Router *router = Router::of(self))
            fireAndForget([](QPointer<Router> r) -> QCoro::Task<> {
                const QString location = QStringLiteral("/config");
                if (r)
                    (void)co_await r->push(location);
            }(router), "history panel opens the settings");
    }, m_footer);
    footerRow->addWidget(m_settings);
    footerColumn->addLayout(footerRow);
    column->addWidget(m_footer);
    connect(&UserProfileService::instance(), &UserProfileService::changed, this, [this] { refreshFooter(); });

    setSearchRequests(searchRequests);
    // setContent runs applyLayout only when the layout differs from the stored one, so the
    // starting layout has to be applied here.
    applyLayout();
    refreshFooter();
    rebuildList();
}

AiHistoryBody::~AiHistoryBody()
{
    // Cut before the members are destroyed, so a search request can't reach openSearch on a
    // half-destroyed body.
    disconnect(m_requestsConnection);
}

// Moves the subscription to another request source. Passing the same one again changes nothing,
// which avoids a second connection, and null only detaches.
void AiHistoryBody::setSearchRequests(AiSearchRequests *searchRequests)
{
    if (m_requests == searchRequests)
        return;
    disconnect(m_requestsConnection);
    m_requests = searchRequests;
    if (searchRequests)
        m_requestsConnection = connect(searchRequests, &AiSearchRequests::changed, this, [this] { openSearch(); });
}

// Takes over a full snapshot from the owner. The fields are stored before applyLayout and
// rebuildList because both read them; the list is rebuilt even when only the active id changed,
// since a tile gets its active state on construction.
void AiHistoryBody::setContent(AiLayout layout, QList<AiConversation> conversations, std::optional<QString> activeId)
{
    const bool layoutChanged = layout != m_layout;
    m_layout = layout;
    m_conversations = std::move(conversations);
    m_activeId = std::move(activeId);
    if (layoutChanged)
        applyLayout();
    rebuildList();
}

// The same button closes the panel in both layouts, through the same onClose; only its icon and
// label differ. Tiles are not touched here: they take the layout when rebuildList creates them, so
// a rebuild has to follow.
void AiHistoryBody::applyLayout()
{
    const bool wide = isWide(m_layout);
    m_close->setContent(wide ? ai_icon::SidePanel : ai_icon::Close, wide ? QStringLiteral("Recolher painel") : QStringLiteral("Fechar"));
    m_close->setLayout(m_layout);
    m_settings->setLayout(m_layout);
    m_newRow->setLayout(m_layout);
    m_searchRow->setLayout(m_layout);
    m_footer->setVisible(wide);
}

void AiHistoryBody::refreshFooter()
{
    const std::optional<UserProfile> &profile = UserProfileService::instance().cachedProfile();
    // The avatar is recreated rather than updated, and the pointer is cleared at once so that it
    // doesn't dangle when there is no profile.
    delete m_avatar;
    m_avatar = nullptr;
    if (profile) {
        m_avatar = new UserAvatarWidget({.userId = profile->userId, .name = profile->name, .size = kFooterAvatar,
                                         .avatarConfig = profile->avatarConfig},
                                        m_avatarSlot);
        // A child added to a parent that is already visible stays hidden until it is shown.
        m_avatar->show();
    }
    m_footerName->setText(profile ? profile->name : QStringLiteral("Você"));
}

// Flips the search box, its row and the filter together. The flag changes first because
// rebuildList reads it, also when clear() triggers it through textChanged. Closing drops the text,
// so the next search starts empty.
void AiHistoryBody::toggleSearch()
{
    m_searchOpen = !m_searchOpen;
    m_search->parentWidget()->setVisible(m_searchOpen);
    m_searchRow->setContent(m_searchOpen ? ai_icon::Close : ai_icon::Search,
                            m_searchOpen ? QStringLiteral("Fechar busca") : QStringLiteral("Pesquisar conversas"));
    if (!m_searchOpen)
        m_search->clear();
    else
        m_search->setFocus(Qt::OtherFocusReason);
    rebuildList();
}

// Unlike toggleSearch this never closes the search: a request while it is already open keeps the
// text and just moves the focus back to the field.
void AiHistoryBody::openSearch()
{
    if (!m_searchOpen) {
        m_searchOpen = true;
        m_search->parentWidget()->setVisible(true);
        m_searchRow->setContent(ai_icon::Close, QStringLiteral("Fechar busca"));
        rebuildList();
    }
    const QPointer<QLineEdit> field(m_search);
    // The focus is set on the next turn of the event loop, after the event being handled now and
    // the change of visibility, so neither takes it away again.
    QTimer::singleShot(0, this, [field] {
        if (field)
            field->setFocus(Qt::ShortcutFocusReason);
    });
}

// Reads the tiles straight from the current page, in the order rebuildList created them, which is
// their order on screen. The pointers are valid only until the next rebuild.
QList<AiConversationTile *> AiHistoryBody::tiles() const
{
    return m_listPage ? m_listPage->findChildren<AiConversationTile *>(Qt::FindDirectChildrenOnly) : QList<AiConversationTile *>{};
}

QStringList AiHistoryBody::sections() const
{
    QStringList out;
    if (!m_listPage)
        return out;
    // A star marks the heading that holds the delete-all button: groups A and B give "A*" and "B".
    for (QWidget *w : m_listPage->findChildren<QWidget *>(QStringLiteral("AiSectionLabel"), Qt::FindDirectChildrenOnly))
        out << w->accessibleName() + (m_deleteAll && m_deleteAll->parentWidget() == w ? QStringLiteral("*") : QString());
    return out;
}

QString AiHistoryBody::emptyText() const
{
    return m_emptyText;
}

// Builds a complete new page from the stored conversations and swaps it in. Whatever the old page
// held, such as tile pointers, hover and fades, ends with it, so callers must not keep any of it
// across this call.
void AiHistoryBody::rebuildList()
{
    // With the search closed the filter text is empty, whatever the field holds.
    const QList<AiConversation> visible = aiVisibleConversations(m_conversations, m_searchOpen ? m_search->text() : QString());
    auto *page = new QWidget;
    page->setAutoFillBackground(false);
    auto *list = new QVBoxLayout(page);
    list->setContentsMargins(0, 0, 0, ui::space::Px8);
    list->setSpacing(ui::space::Px2);
    // The old button dies with the old page, so the pointer is reset even when the new list has no
    // groups.
    m_deleteAll = nullptr;
    m_emptyText.clear();
    const QPointer<AiHistoryBody> self(this);
    if (visible.isEmpty()) {
        // Text made only of spaces doesn't count as a search, so the note then is the one for an
        // empty history.
        auto *note = new AiPanelEmptyNote(!m_search->text().trimmed().isEmpty() && m_searchOpen, page);
        m_emptyText = note->text();
        list->addWidget(note);
    } else {
        // One reading of the clock serves the grouping and the tile times, so a rebuild around
        // midnight can't place a tile by one moment and label it by another.
        const QDateTime now = Clock::now();
        bool first = true;
        for (const AiConversationGroup &group : aiGroupByAge(visible, now)) {
            AiPanelIconButton *trash = nullptr;
            if (first) {
                trash = new AiPanelIconButton(ai_icon::Trash, QStringLiteral("Apagar todo o histórico"), kTrashIcon, [self] {
                    if (self && self->m_actions.onDeleteAll)
                        self->m_actions.onDeleteAll();
                });
                trash->setLayout(m_layout);
                m_deleteAll = trash;
            }
            list->addWidget(new AiSectionLabel(group.label, trash, page));
            first = false;
            for (const AiConversation &c : group.conversations) {
                // Copied because the callbacks outlive the groups, which exist only for the
                // duration of the loop.
                const QString id = c.id;
                const QString title = c.title;
                list->addWidget(new AiConversationTile(
                    c, m_layout, m_activeId && *m_activeId == id, aiRelativeTime(c.updatedAt, now),
                    [self, id] { if (self && self->m_actions.onSelect) self->m_actions.onSelect(id); },
                    [self, id, title] { if (self && self->m_actions.onRename) self->m_actions.onRename(id, title); },
                    [self, id] { if (self && self->m_actions.onDelete) self->m_actions.onDelete(id); }, page));
            }
        }
    }
    // Takes up the spare height, so a short list stays at the top.
    list->addStretch(1);
    // Has to be read before the swap, since setWidget puts the scroll bars back to 0.
    const int scrolled = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    m_scroll->setWidget(page); // deletes the previous page
    // Needed a second time because setWidget turns auto fill on for the widget it receives.
    page->setAutoFillBackground(false);
    m_listPage = page;
    m_list = list;
    // The bar limits the value to its range, so after a shorter list the view ends at the bottom
    // instead of past it.
    if (m_scroll->verticalScrollBar())
        m_scroll->verticalScrollBar()->setValue(scrolled);
}

void AiHistoryBody::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
    p.fillRect(QRect(width() - ui::space::Hairline, 0, ui::space::Hairline, height()), ui::color::Hairline.color());
}

} // namespace kelvra

#include "moc_ai_history_body.cpp"
