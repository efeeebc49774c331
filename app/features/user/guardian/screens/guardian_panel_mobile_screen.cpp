/*
 * Shows the guardian panel in one narrow column, drawn from the state that GuardianPanelController
 * holds. The constructor builds the fixed frame, connects the controller's changed signal to
 * refresh and runs refresh once itself. Each refresh first brings the chip strip up to date, then
 * picks between the empty state, the spinner and the detail cards, and lastly settles the layouts.
 * Blocks made on demand are kept and hidden or updated in place, but the chip strip is replaced
 * when the teens' data in its key changes. Taps and pulls hold the controller weakly, so one that
 * comes after its end does nothing.
 */
#include "features/user/guardian/screens/guardian_panel_mobile_screen.h"

#include "core/user/widgets/user_avatar_widget.h"
#include "features/user/guardian/controllers/guardian_panel_controller.h"
#include "features/user/guardian/screens/guardian_panel_cards.h"
#include "core/user/guardian/guardian_button.h"
#include "core/user/guardian/guardian_ui.h"
#include "platform/async/async.h"
#include "platform/ui/settle_layouts.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "platform/ui/pull_to_refresh.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kMobileBadge = 32;
constexpr qreal kMobileTitlePx = 17;
constexpr int kMobileChipAvatar = 24;
constexpr int kMobileChipHeight = 36;
constexpr qreal kMobileChipTextPx = 13;
constexpr int kMobileSpinner = 28;

// One teen of the narrow layout's strip: its avatar and "@username", teal when selected.
class GuardianTeenChip : public QPushButton {
public:
    // The layout holds only the avatar; the label is drawn by hand in paintEvent, so the size has
    // to be worked out here instead of coming from the layout.
    GuardianTeenChip(const GuardianTeenSummary &teen, bool selected) : m_teenId(teen.teenId), m_selected(selected)
    {
        setObjectName(QStringLiteral("GuardianTeenChip"));
        const QString label = QStringLiteral("@") + teen.username;
        setText(label);
        setAccessibleName(label);
        setCheckable(true);
        setChecked(selected);
        setCursor(Qt::PointingHandCursor);
        setFont(ui::font(ui::TextStyle{kMobileChipTextPx, ui::FontWeight::Medium}));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(ui::space::Px6, 0, ui::space::Px12, 0);
        auto *avatar = new UserAvatarWidget({.userId = teen.teenId,
                                             .name = teen.name.isEmpty() ? teen.username : teen.name,
                                             .size = kMobileChipAvatar,
                                             .avatarConfig = teen.avatarConfig.value_or(Json::object())});
        // The avatar lies over the button, so without this a press on it would go to the avatar
        // first and not straight to the chip.
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(avatar, 0, Qt::AlignVCenter);
        row->addStretch();
        setFixedHeight(kMobileChipHeight);
        // Left margin, avatar, gap, text and right margin in a row. int() cuts the fraction off,
        // and the added 1 makes up for it: a label 70.4 wide would get 70 pixels without it and
        // gets 71 with it.
        setFixedWidth(int(ui::space::Px6 + kMobileChipAvatar + ui::space::Px8 + QFontMetricsF(font()).horizontalAdvance(label) +
                          ui::space::Px12 + 1));
    }

    [[nodiscard]] const QString &teenId() const { return m_teenId; }
    void setSelected(bool selected)
    {
        if (selected == m_selected)
            return;
        m_selected = selected;
        setChecked(selected);
        update();
    }

protected:
    // Left empty so that a click does not toggle the checked state by itself. The chip changes
    // only through setSelected, which refreshChips calls with the controller's selected teen.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the 1-pixel outline on whole pixels and keeps it inside the
        // widget. A chip 36 high gives a box 35 high, and half of that, 17.5, as the radius rounds
        // the ends fully.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(m_selected ? guardian_color::TealBorder.color() : ui::color::Outline.color(), 1));
        p.setBrush(m_selected ? guardian_color::TealFill.color() : ui::color::Surface.color());
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        p.setPen(m_selected ? ui::color::TextPrimary.color() : ui::color::TextBody.color());
        p.setFont(font());
        // The text starts after the same margin, avatar and gap that the constructor adds up for
        // the width; a change to one needs the same change in the other.
        p.drawText(box.adjusted(ui::space::Px6 + kMobileChipAvatar + ui::space::Px8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    QString m_teenId;
    bool m_selected;
};

// What the chips show of the teens: a change of it makes the strip anew.
QString mobileChipsKey(const QList<GuardianTeenSummary> &teens)
{
    // Each teen adds four parts in list order, so a reordered list also counts as a change. An
    // absent avatar configuration and an empty one give the same part, since both are written as
    // an empty object.
    QStringList parts;
    for (const GuardianTeenSummary &teen : teens)
        parts << teen.teenId << teen.username << teen.name
              << QString::fromStdString(teen.avatarConfig.value_or(Json::object()).dump());
    return parts.join(QChar(0x1F));
}
} // namespace

GuardianPanelMobileScreen::GuardianPanelMobileScreen(GuardianPanelController &controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("GuardianPanelMobileScreen"));
    setProperty(kGuardianPanelScreenProperty, true);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *bar = new QWidget;
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(ui::space::Px16, ui::space::Px12, ui::space::Px16, ui::space::Px12);
    barRow->setSpacing(ui::space::Gap);
    barRow->addWidget(new GuardianBadge(kMobileBadge));
    barRow->addWidget(guardianLabel(QStringLiteral("Painel do responsável"), kMobileTitlePx, ui::color::TextPrimary,
                                    ui::FontWeight::SemiBold),
                      1);
    root->addWidget(bar);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("GuardianPanelScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Neither the viewport nor the column fills itself, so the page colour from paintEvent shows
    // through.
    m_scroll->viewport()->setAutoFillBackground(false);
    ui::useKitScrollBars(m_scroll);
    root->addWidget(m_scroll, 1);
    // The locked pointer stays in the coroutine's frame, which keeps the controller alive until
    // load is done. This relies on the controller being owned by a shared_ptr; otherwise lock
    // gives nothing and a pull loads nothing.
    m_pull = ui::PullToRefresh::attach(m_scroll, [weak = controller.weak_from_this()]() -> QCoro::Task<> {
        if (auto strong = weak.lock())
            co_await strong->load();
    });

    auto *column = new QWidget;
    column->setAutoFillBackground(false);
    m_layout = new QVBoxLayout(column);
    m_layout->setContentsMargins(ui::space::Px16, ui::space::Px8, ui::space::Px16, ui::space::Px32);
    m_layout->setSpacing(ui::space::Px16);
    // The waiting block: a centred spinner while a detail loads.
    m_waiting = new QWidget;
    auto *waiting = new QVBoxLayout(m_waiting);
    waiting->setContentsMargins(0, ui::space::Px40, 0, ui::space::Px40);
    waiting->addWidget(new GuardianSpinner(kMobileSpinner), 0, Qt::AlignHCenter);
    m_layout->addWidget(m_waiting);
    m_account = new GuardianAccountCard(controller);
    m_layout->addWidget(m_account);
    // Takes up the spare height when the content is shorter than the viewport, so the blocks stay
    // at the top instead of spreading out.
    m_layout->addStretch();
    m_scroll->setWidget(column);
    // Repeated on purpose: QScrollArea::setWidget turns the automatic background back on, so the
    // call made before it is not enough.
    column->setAutoFillBackground(false);

    // The connection ends with this screen. The call after it fills the frame from the state the
    // controller already has, without waiting for a notification.
    connect(&controller, &GuardianPanelController::changed, this, &GuardianPanelMobileScreen::refresh);
    refresh();
}

void GuardianPanelMobileScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
}

void GuardianPanelMobileScreen::refreshChips()
{
    // Needs an overview: refresh checks for one before it calls this method.
    const GuardianMe &me = *m_controller.overview();
    // With one teen or none the key is empty, which means no strip. Going from two teens to one
    // therefore changes the key, and the old strip is removed without a new one being made.
    const QString key = me.teens.size() > 1 ? mobileChipsKey(me.teens) : QString();
    // The second test covers a strip that was destroyed while its key stayed the same: the
    // QPointer is then null and the strip is made again.
    if (key != m_chipsKey || (!key.isEmpty() && !m_chips)) {
        m_chipsKey = key;
        if (m_chips) {
            // Deleted later: a chip of the old strip may be what led here.
            m_chips->hide();
            m_chips->deleteLater();
        }
        if (!key.isEmpty()) {
            auto *strip = new ui::HorizontalScrollRow;
            strip->setObjectName(QStringLiteral("GuardianTeenChips"));
            for (const GuardianTeenSummary &teen : me.teens) {
                // Made unselected; the loop at the end of the method marks the right chip, for new
                // and kept strips alike.
                auto *chip = new GuardianTeenChip(teen, false);
                // The id is copied into the handler because the overview's list may have been
                // replaced by the time of the click.
                connect(chip, &QPushButton::clicked, this, [weak = m_controller.weak_from_this(), id = teen.teenId] {
                    if (auto strong = weak.lock())
                        fireAndForget(strong->select(id), "guardian teen selection");
                });
                strip->addItem(chip, ui::space::GapSmall);
            }
            // The strip goes above everything else and moves the other blocks down by one, so
            // positions in the column have to be looked up after this call and not remembered.
            m_layout->insertWidget(0, strip);
            // A layout shows a child added to a visible parent only on a later turn of the event
            // loop; this shows the strip at once.
            strip->show();
            m_chips = strip;
        }
    }
    if (!m_chips)
        return;
    // The cast relies on the object name: only GuardianTeenChip may carry it inside the strip. The
    // class has no Q_OBJECT, so qobject_cast could not check the type.
    for (auto *chip : m_chips->findChildren<QAbstractButton *>(QStringLiteral("GuardianTeenChip")))
        static_cast<GuardianTeenChip *>(chip)->setSelected(m_controller.selectedTeen() == static_cast<GuardianTeenChip *>(chip)->teenId());
}

void GuardianPanelMobileScreen::refresh()
{
    if (!m_controller.overview())
        return; // the host shows the first load; a panel is only made with an overview
    const GuardianMe &me = *m_controller.overview();
    refreshChips();
    // Read after refreshChips, which may have put a strip at index 0. The empty state is inserted
    // here, just before the spinner.
    const int at = m_layout->indexOf(m_waiting);

    if (me.teens.isEmpty()) {
        if (!m_empty) {
            m_empty = new GuardianEmptyState(me);
            m_layout->insertWidget(at, m_empty);
        } else {
            m_empty->setOverview(me);
        }
    }
    if (m_empty)
        m_empty->setVisible(me.teens.isEmpty());
    // The spinner needs a teen to wait for: without teens the empty state stands in its place.
    m_waiting->setVisible(!me.teens.isEmpty() && !m_controller.detail());

    const bool showsDetail = !me.teens.isEmpty() && m_controller.detail();
    // The cards are made at the first detail and refreshed at later ones. While no detail is there
    // they are only hidden and not refreshed, as there is nothing to read for them.
    if (showsDetail && !m_detailBlock) {
        m_cards = GuardianDetailCards::make(m_controller);
        m_detailBlock = new QWidget;
        auto *block = new QVBoxLayout(m_detailBlock);
        block->setContentsMargins(0, 0, 0, 0);
        block->setSpacing(ui::space::Px16);
        for (QWidget *card : std::initializer_list<QWidget *>{m_cards.header, m_cards.today, m_cards.controls, m_cards.note,
                                                               m_cards.usage, m_cards.adults, m_cards.birth, m_cards.history,
                                                               m_cards.endLink})
            block->addWidget(card);
        // Right after the spinner and so before the account card. With a strip and no empty state
        // made so far, the strip is at 0, the spinner at 1, this block at 2 and the account card
        // at 3.
        m_layout->insertWidget(m_layout->indexOf(m_waiting) + 1, m_detailBlock);
    } else if (showsDetail) {
        m_cards.refresh(m_controller);
    }
    if (m_detailBlock)
        m_detailBlock->setVisible(showsDetail);
    m_account->refresh();
    // Cards made or refreshed here are drawn whole in the next frame: their layouts are
    // brought up to date, and the scroll area gives the page its new height at once (its
    // request would come round after a frame drawn in the old one).
    ui::settleLayouts(m_scroll->widget());
    QCoreApplication::sendPostedEvents(m_scroll->viewport(), QEvent::LayoutRequest);
}

} // namespace kelvra

#include "moc_guardian_panel_mobile_screen.cpp"
