/*
 * Fills the panel's wide layout from the controller and keeps it up to date. The controller's
 * changed signal runs refresh, which brings the sidebar and then the main area in line with the
 * overview and the detail. A click on a tile only asks the controller to select that teen; the
 * tile is not marked until a later refresh reads the selection back. Pages and cards are made the
 * first time their case comes up and are updated in place from then on. The two card columns are
 * placed by hand, so they must be settled after their cards take new texts.
 */
#include "features/user/guardian/screens/guardian_panel_desktop_screen.h"

#include "features/user/guardian/widgets/guardian_panel_sections.h"

#include "core/user/widgets/user_avatar_widget.h"
#include "core/utils/responsive.h"
#include "features/user/guardian/controllers/guardian_panel_controller.h"
#include "features/user/guardian/screens/guardian_panel_cards.h"
#include "core/user/guardian/guardian_button.h"
#include "core/user/guardian/guardian_ui.h"
#include "platform/async/async.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/settle_layouts.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace kelvra {

namespace {
constexpr int kDesktopBadge = 40;
constexpr int kDesktopTileAvatar = 34;
constexpr int kDesktopSpinner = 32;
constexpr qreal kDesktopSmallPx = 12;
constexpr qreal kDesktopStrongPx = 16;
constexpr qreal kDesktopHeadingPx = 11;
constexpr qreal kDesktopHeadingSpacing = 1.2;
constexpr qreal kDesktopTileTitlePx = 14;
constexpr qreal kDesktopTileTextPx = 12;
constexpr qreal kDesktopTileRadius = 12;
constexpr ui::Rgba kDesktopTileHover{0xFF242424};
constexpr int kDesktopLeftShare = 6;
constexpr int kDesktopRightShare = 5;
constexpr int kDesktopColumnsHint = 900;

// A one-line label that takes whatever width its layout gives it: the Ignored horizontal policy
// drops the text's own width from the layout's sums, so a long name cannot push a tile or the
// sidebar's contents wider.
QLabel *desktopElided(const QString &text, qreal px, QColor colour, ui::FontWeight weight)
{
    QLabel *label = guardianLabel(text, px, std::move(colour), weight);
    label->setWordWrap(false);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setText(text);
    return label;
}

// Puts content in a vertical scroll area, which becomes its owner. The area keeps the content as
// wide as the viewport, so the content's height follows from that width and no horizontal bar is
// needed. Nothing in it fills its background, so the screen's own painted background shows
// through.
QScrollArea *desktopScroll(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    // Has to come after setWidget, which turns the content's background filling on; set earlier,
    // it would be undone and the page would cover the screen's colour.
    content->setAutoFillBackground(false);
    ui::useKitScrollBars(scroll);
    return scroll;
}

// What the tiles show of the teens, beside the selection and today's use: a change of it
// makes the tiles anew.
QString desktopTilesKey(const QList<GuardianTeenSummary> &teens)
{
    // Order counts as well: the same teens in another order give another key, and refreshSidebar
    // depends on that when it matches tiles to teens by index. A missing avatar is written as an
    // empty object, the same value the tile's avatar is built with, so going from one to the other
    // makes no new tiles.
    QStringList parts;
    for (const GuardianTeenSummary &teen : teens)
        parts << teen.teenId << teen.username << teen.name
              << QString::fromStdString(teen.avatarConfig.value_or(Json::object()).dump());
    // The separator is a control character, so neighbouring fields do not run together: "ab", "c"
    // and "a", "bc" give different keys.
    return parts.join(QChar(0x1F));
}
} // namespace

// ---- GuardianColumnsRow

// Two columns side by side sharing the width 6 : 5 whatever their contents ask, each as
// high as its contents at its width, top-aligned.
class GuardianColumnsRow : public QWidget {
public:
    // The row becomes the columns' parent but gives them no layout; place() sets their geometry.
    // Each column needs a layout whose height depends on its width, because
    // QWidget::heightForWidth answers -1 without one.
    GuardianColumnsRow(QWidget *left, QWidget *right) : m_left(left), m_right(right)
    {
        left->setParent(this);
        right->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // The taller column decides: columns of 700 and 950 px make a row of 950 px, with the shorter
    // one ending early.
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const auto [l, r] = widths(width);
        return std::max(m_left->heightForWidth(l), m_right->heightForWidth(r));
    }
    // The height is worked out for the same width the hint gives, so the two values belong
    // together.
    [[nodiscard]] QSize sizeHint() const override { return {kDesktopColumnsHint, heightForWidth(kDesktopColumnsHint)}; }

    // The cards took new texts in place: their layouts are brought up to date and the
    // columns take their new heights before anything is drawn (ui::settleLayouts).
    void settle()
    {
        // The order matters: place() asks the columns for their heights, which are right only once
        // their layouts have taken in the new texts. updateGeometry comes last and passes the
        // row's changed height on to the page's layout.
        ui::settleLayouts(m_left);
        ui::settleLayouts(m_right);
        place();
        updateGeometry();
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }
    // With no layout of its own, the row itself has to answer the LayoutRequest that Qt sends to a
    // parent when a child's size needs change. Without this a card that grew would be cut off at
    // its column's old height.
    bool event(QEvent *e) override
    {
        // A card of a column changed its height: the columns are placed again and the row's
        // own height reaches the page.
        if (e->type() == QEvent::LayoutRequest) {
            updateGeometry();
            place();
        }
        return QWidget::event(e);
    }

private:
    void place()
    {
        const auto [l, r] = widths(width());
        m_left->setGeometry(0, 0, l, m_left->heightForWidth(l));
        // Set from the right edge, so the gap is simply what lies between the columns.
        m_right->setGeometry(width() - r, 0, r, m_right->heightForWidth(r));
    }
    // Takes the gap off first, then splits the rest. The left share is rounded down and the right
    // column gets the remainder, so no pixel is lost. With a gap of 20 px, a width of 901 leaves
    // 881 to share: 881 * 6 / 11 gives 480 on the left and 401 on the right. A width smaller than
    // the gap gives two columns of 0, never a negative width.
    [[nodiscard]] static std::pair<int, int> widths(int width)
    {
        const int shared = std::max(0, width - ui::space::Px20);
        const int left = shared * kDesktopLeftShare / (kDesktopLeftShare + kDesktopRightShare);
        return {left, shared - left};
    }
    QWidget *m_left;
    QWidget *m_right;
};

// ---- GuardianTeenTile

GuardianTeenTile::GuardianTeenTile(QWidget *avatar, const QString &title, const QString &subtitle, bool selected,
                                   std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_selected(selected), m_subtitle(subtitle), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("GuardianTeenTile"));
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(ui::space::Px10, ui::space::Px8, ui::space::Px10, ui::space::Px8);
    row->setSpacing(ui::space::Gap);
    // The avatar and both labels let the mouse through, so a press or release over them reaches
    // the tile and the whole surface acts as one button.
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(avatar, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::GapText);
    // Kept in a member because the subtitle changes with each refresh; the title stays as it was
    // made, and a changed username leads to a new tile.
    m_subtitleLabel = desktopElided(subtitle, kDesktopTileTextPx, ui::color::TextBody, ui::FontWeight::Regular);
    for (QLabel *l : {desktopElided(title, kDesktopTileTitlePx, ui::color::TextPrimary, ui::FontWeight::SemiBold), m_subtitleLabel}) {
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(l);
    }
    row->addLayout(texts, 1);
}

// Called for each tile on each refresh, so an unchanged value returns before asking for a repaint.
void GuardianTeenTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void GuardianTeenTile::setSubtitle(const QString &subtitle)
{
    m_subtitle = subtitle;
    m_subtitleLabel->setText(subtitle);
}

void GuardianTeenTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel so that the 1 px border falls on whole pixels and is not cut at the
    // widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_selected) {
        p.setPen(QPen(guardian_color::TealBorder.color(), 1));
        p.setBrush(guardian_color::TealFill.color());
    } else {
        p.setPen(Qt::NoPen);
        // The hover value is the fill's opacity: 0 leaves a plain tile unfilled and 1 shows the
        // full hover colour. It keeps following the pointer while the tile is selected, though it
        // is not drawn then, so a tile deselected under the pointer shows its hover colour
        // straight away.
        p.setBrush(ui::withAlpha(kDesktopTileHover.color(), m_hover.value()));
    }
    p.drawRoundedRect(box, kDesktopTileRadius, kDesktopTileRadius);
}

void GuardianTeenTile::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    m_hover.animateTo([this] { update(); }, 1.0, ui::duration::Ms140);
}

void GuardianTeenTile::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    m_hover.animateTo([this] { update(); }, 0.0, ui::duration::Ms140);
}

// Acts on release and only inside the tile, so dragging out before letting go cancels the click.
// onTap runs last: it may lead to the tiles being made again, and nothing here touches the tile
// afterwards.
void GuardianTeenTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

// ---- GuardianPanelDesktopScreen

GuardianPanelDesktopScreen::GuardianPanelDesktopScreen(GuardianPanelController &controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("GuardianPanelDesktopScreen"));
    setProperty(kGuardianPanelScreenProperty, true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = buildSidebar();
    row->addWidget(m_sidebar);
    // Leaves the strip that paintEvent fills as the divider. The row has no margins or spacing, so
    // the strip starts exactly at kSidebarWidth.
    row->addSpacing(1);
    m_main = new QWidget;
    m_main->setObjectName(QStringLiteral("GuardianPanelMain"));
    auto *pages = new QVBoxLayout(m_main);
    pages->setContentsMargins(0, 0, 0, 0);
    m_waitingPage = new QWidget;
    (new QVBoxLayout(m_waitingPage))->addWidget(new GuardianSpinner(kDesktopSpinner), 0, Qt::AlignCenter);
    pages->addWidget(m_waitingPage);
    row->addWidget(m_main, 1);
    connect(&controller, &GuardianPanelController::changed, this, &GuardianPanelDesktopScreen::refresh);
    // The overview may already be loaded when the screen is made, so the first state is shown
    // without waiting for a notification.
    refresh();
}

void GuardianPanelDesktopScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
    // The divider right of the sidebar.
    p.fillRect(QRect(kSidebarWidth, 0, 1, height()), ui::color::Hairline.color());
}

void GuardianPanelDesktopScreen::refresh()
{
    if (!m_controller.overview())
        return; // the host shows the first load
    refreshSidebar();
    refreshMain();
}

// Builds the fixed parts only. The hint for no teens and the name and e-mail labels are kept in
// members, and refreshSidebar fills them.
QWidget *GuardianPanelDesktopScreen::buildSidebar()
{
    auto *side = new QWidget;
    side->setObjectName(QStringLiteral("GuardianPanelSidebar"));
    side->setFixedWidth(kSidebarWidth);
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(ui::space::Px20, ui::space::Px24, ui::space::Px20, ui::space::Px24);
    column->setSpacing(ui::space::GapSmall);
    auto *brand = new QHBoxLayout;
    brand->setSpacing(ui::space::Gap);
    brand->addWidget(new GuardianBadge(kDesktopBadge));
    auto *brandText = new QVBoxLayout;
    brandText->setSpacing(0);
    brandText->addWidget(guardianLabel(QStringLiteral("Painel do"), kDesktopSmallPx, ui::color::TextBody));
    brandText->addWidget(guardianLabel(QStringLiteral("responsável"), kDesktopStrongPx, ui::color::TextPrimary, ui::FontWeight::Bold));
    brand->addLayout(brandText, 1);
    column->addLayout(brand);
    column->addSpacing(ui::space::Px24);
    QLabel *heading = guardianLabel(QStringLiteral("CONTAS SUPERVISIONADAS"), kDesktopHeadingPx, ui::color::TextMuted, ui::FontWeight::Bold);
    QFont font = heading->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, kDesktopHeadingSpacing);
    heading->setFont(font);
    column->addWidget(heading);
    column->addSpacing(ui::space::Px4);
    m_none = guardianLabel(QStringLiteral("Nenhuma ainda."), kDesktopTileTextPx + 1, ui::color::TextBody);
    column->addWidget(m_none);
    // The tiles go here, before the stretch.
    column->addStretch();
    m_guardianName = desktopElided(QString(), kDesktopTileTitlePx, ui::color::TextPrimary, ui::FontWeight::SemiBold);
    column->addWidget(m_guardianName);
    m_guardianEmail = desktopElided(QString(), kDesktopTileTextPx, ui::color::TextBody, ui::FontWeight::Regular);
    column->addWidget(m_guardianEmail);
    column->addSpacing(ui::space::Px8);
    auto *signOut = new GuardianButton(GuardianButton::Look::Outlined, QStringLiteral("Sair"));
    // Holds the controller weakly, so a click or an open confirmation does not keep it alive.
    connect(signOut, &QPushButton::clicked, this, [this, weak = m_controller.weak_from_this()] {
        fireAndForget(guardianConfirmSignOut(this, weak), "guardian sign-out");
    });
    column->addWidget(signOut, 0, Qt::AlignLeft);
    return side;
}

void GuardianPanelDesktopScreen::refreshSidebar()
{
    const GuardianMe &me = *m_controller.overview();
    m_none->setVisible(me.teens.isEmpty());
    const QString key = desktopTilesKey(me.teens);
    // The check for missing tiles matters on the first run: with no teens the key is empty, just
    // like the initial m_tilesKey, and the container would otherwise never be made although the
    // code below uses it.
    if (key != m_tilesKey || !m_tiles) {
        m_tilesKey = key;
        if (m_tiles) {
            // Deleted later: a tile of the old list may be what led here.
            m_tiles->hide();
            m_tiles->deleteLater();
        }
        auto *tiles = new QWidget;
        auto *list = new QVBoxLayout(tiles);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(ui::space::GapSmall);
        for (const GuardianTeenSummary &teen : me.teens) {
            auto *avatar = new UserAvatarWidget({.userId = teen.teenId,
                                                 .name = teen.name.isEmpty() ? teen.username : teen.name,
                                                 .size = kDesktopTileAvatar,
                                                 .avatarConfig = teen.avatarConfig.value_or(Json::object())});
            // Made unselected and without a subtitle, since the loop at the end of the update sets
            // both for new and kept tiles alike.
            auto *tile = new GuardianTeenTile(avatar, QStringLiteral("@") + teen.username, QString(), false,
                                              [weak = m_controller.weak_from_this(), id = teen.teenId] {
                                                  if (auto strong = weak.lock())
                                                      fireAndForget(strong->select(id), "guardian teen selection");
                                              });
            tile->setProperty("teenId", teen.teenId);
            list->addWidget(tile);
        }
        auto *column = static_cast<QVBoxLayout *>(m_sidebar->layout());
        // Placed by the hint's position, not a fixed index, so the tiles stay under the heading
        // even while the old container is still in the layout awaiting deletion.
        column->insertWidget(column->indexOf(m_none) + 1, tiles);
        tiles->show(); // at once, not when the layout's queued show runs
        m_tiles = tiles;
    }
    // findChildren returns the tiles in the order they were added, which is the order of the
    // teens, so index i means the same teen in both lists.
    const QList<GuardianTeenTile *> tiles = m_tiles->findChildren<GuardianTeenTile *>();
    for (qsizetype i = 0; i < tiles.size() && i < me.teens.size(); ++i) {
        const GuardianTeenSummary &teen = me.teens[i];
        tiles[i]->setSelected(m_controller.selectedTeen() == teen.teenId);
        tiles[i]->setSubtitle(teen.suspended ? QStringLiteral("Conta suspensa")
                                             : QStringLiteral("Hoje: ") + formatUsage(teen.usageTodaySeconds));
    }
    m_guardianName->setText(me.name.isEmpty() ? QStringLiteral("Responsável") : me.name);
    // Shortened by hand to the sidebar's width less its side margins; the tooltip keeps the whole
    // address.
    m_guardianEmail->setText(QFontMetricsF(m_guardianEmail->font()).elidedText(me.email, Qt::ElideRight, kSidebarWidth - 2 * ui::space::Px20));
    m_guardianEmail->setToolTip(me.email);
}

void GuardianPanelDesktopScreen::refreshMain()
{
    const GuardianMe &me = *m_controller.overview();
    auto *pages = static_cast<QVBoxLayout *>(m_main->layout());
    const bool empty = me.teens.isEmpty();
    // An empty list of teens wins over a detail the controller may still hold, so exactly one of
    // empty, detail and waiting is true.
    const bool detail = !empty && m_controller.detail();
    if (empty) {
        if (!m_emptyPage) {
            auto *column = new QWidget;
            auto *layout = new QVBoxLayout(column);
            layout->setContentsMargins(ui::space::Px32, ui::space::Px40, ui::space::Px32, ui::space::Px40);
            layout->setSpacing(ui::space::Px16);
            m_empty = new GuardianEmptyState(me);
            layout->addWidget(m_empty);
            m_emptyAccount = new GuardianAccountCard(m_controller);
            layout->addWidget(m_emptyAccount);
            layout->addStretch();
            m_emptyPage = desktopScroll(new CenteredBox(column, [] { return double(kEmptyMaxWidth); }));
            pages->addWidget(m_emptyPage);
        } else {
            m_empty->setOverview(me);
            m_emptyAccount->refresh();
        }
    }
    if (detail) {
        if (!m_detailPage) {
            // make needs a detail on the controller, which this branch has already checked. The
            // cards come unplaced; the layouts below decide where each goes and become responsible
            // for their parents.
            m_cards = GuardianDetailCards::make(m_controller);
            auto *page = new QWidget;
            auto *layout = new QVBoxLayout(page);
            layout->setContentsMargins(ui::space::Px32, ui::space::Px32, ui::space::Px32, ui::space::Px40);
            layout->setSpacing(ui::space::Px20);
            layout->addWidget(m_cards.header);
            auto *leftColumn = new QWidget;
            auto *rightColumn = new QWidget;
            auto *left = new QVBoxLayout(leftColumn);
            auto *right = new QVBoxLayout(rightColumn);
            for (QVBoxLayout *c : {left, right}) {
                c->setContentsMargins(0, 0, 0, 0);
                c->setSpacing(ui::space::Px16);
            }
            for (QWidget *card : std::initializer_list<QWidget *>{m_cards.controls, m_cards.note, m_cards.birth, m_cards.endLink})
                left->addWidget(card);
            // A second account card, apart from the empty page's: both pages can exist at once,
            // and a widget has only one parent.
            m_detailAccount = new GuardianAccountCard(m_controller);
            for (QWidget *card : std::initializer_list<QWidget *>{m_cards.today, m_cards.usage, m_cards.adults, m_cards.history,
                                                                   m_detailAccount})
                right->addWidget(card);
            m_columns = new GuardianColumnsRow(leftColumn, rightColumn);
            layout->addWidget(m_columns);
            layout->addStretch();
            m_detailPage = desktopScroll(new CenteredBox(page, [] { return double(kMainMaxWidth); }));
            pages->addWidget(m_detailPage);
        } else {
            m_cards.refresh(m_controller);
            m_detailAccount->refresh();
            // Must follow both refreshes, as the account card also sits in a column and its new
            // texts count towards that column's height.
            m_columns->settle();
        }
    }
    // Visibility is switched last, once the page to be shown holds the current state. A page whose
    // case has not come up yet is still null; a hidden one keeps its old contents until its case
    // returns and updates it.
    if (m_emptyPage)
        m_emptyPage->setVisible(empty);
    if (m_detailPage)
        m_detailPage->setVisible(detail);
    m_waitingPage->setVisible(!empty && !detail);
}

} // namespace kelvra

#include "moc_guardian_panel_desktop_screen.cpp"
