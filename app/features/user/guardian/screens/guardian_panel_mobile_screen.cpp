#include "features/user/guardian/screens/guardian_panel_mobile_screen.h"

#include "core/user/widgets/user_avatar_widget.h"
#include "features/user/guardian/controllers/guardian_panel_controller.h"
#include "features/user/guardian/screens/guardian_panel_cards.h"
#include "features/user/guardian/widgets/guardian_button.h"
#include "features/user/guardian/widgets/guardian_ui.h"
#include "platform/async/async.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "platform/ui/pull_to_refresh.h"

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
    GuardianTeenChip(const GuardianTeenSummary &teen, bool selected) : m_selected(selected)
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
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(avatar, 0, Qt::AlignVCenter);
        row->addStretch();
        setFixedHeight(kMobileChipHeight);
        setFixedWidth(int(ui::space::Px6 + kMobileChipAvatar + ui::space::Px8 + QFontMetricsF(font()).horizontalAdvance(label) +
                          ui::space::Px12 + 1));
    }

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(m_selected ? guardian_color::TealBorder.color() : ui::color::Outline.color(), 1));
        p.setBrush(m_selected ? guardian_color::TealFill.color() : ui::color::Surface.color());
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        p.setPen(m_selected ? ui::color::TextPrimary.color() : ui::color::TextBody.color());
        p.setFont(font());
        p.drawText(box.adjusted(ui::space::Px6 + kMobileChipAvatar + ui::space::Px8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    bool m_selected;
};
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
    m_scroll->viewport()->setAutoFillBackground(false);
    ui::useKitScrollBars(m_scroll);
    root->addWidget(m_scroll, 1);
    m_pull = ui::PullToRefresh::attach(m_scroll, [weak = controller.weak_from_this()]() -> QCoro::Task<> {
        if (auto strong = weak.lock())
            co_await strong->load();
    });

    connect(&controller, &GuardianPanelController::changed, this, &GuardianPanelMobileScreen::rebuild);
    rebuild();
}

void GuardianPanelMobileScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
}

void GuardianPanelMobileScreen::rebuild()
{
    if (!m_controller.overview())
        return; // the host shows the first load; a panel is only made with an overview
    const GuardianMe &me = *m_controller.overview();
    const int scrolled = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    auto *column = new QWidget;
    column->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(ui::space::Px16, ui::space::Px8, ui::space::Px16, ui::space::Px32);
    layout->setSpacing(ui::space::Px16);

    if (me.teens.size() > 1) {
        auto *strip = new ui::HorizontalScrollRow;
        strip->setObjectName(QStringLiteral("GuardianTeenChips"));
        for (const GuardianTeenSummary &teen : me.teens) {
            auto *chip = new GuardianTeenChip(teen, m_controller.selectedTeen() == teen.teenId);
            connect(chip, &QPushButton::clicked, this, [weak = m_controller.weak_from_this(), id = teen.teenId] {
                if (auto strong = weak.lock())
                    fireAndForget(strong->select(id), "guardian teen selection");
            });
            strip->addItem(chip, ui::space::GapSmall);
        }
        layout->addWidget(strip);
    }
    if (me.teens.isEmpty()) {
        layout->addWidget(new GuardianEmptyState(me));
    } else if (!m_controller.detail()) {
        layout->addSpacing(ui::space::Px40);
        layout->addWidget(new GuardianSpinner(kMobileSpinner), 0, Qt::AlignHCenter);
        layout->addSpacing(ui::space::Px40);
    } else {
        const GuardianTeenDetail &detail = *m_controller.detail();
        layout->addWidget(new GuardianTeenHeader(detail));
        layout->addWidget(new GuardianTodayCard(detail));
        layout->addWidget(new GuardianControlsCard(m_controller));
        layout->addWidget(new GuardianTransparencyNote(detail.username));
        layout->addWidget(new GuardianUsageCard(detail));
        layout->addWidget(new GuardianAdultsCard(detail));
        layout->addWidget(new GuardianBirthCard(m_controller));
        layout->addWidget(new GuardianHistoryCard(detail));
        layout->addWidget(new GuardianEndLinkCard(m_controller));
    }
    layout->addWidget(new GuardianAccountCard(m_controller));
    layout->addStretch();

    if (m_column) {
        // Deleted later: a button of the old column may be what led here.
        QWidget *old = m_scroll->takeWidget();
        old->hide();
        old->deleteLater();
    }
    m_column = column;
    m_scroll->setWidget(column);
    column->setAutoFillBackground(false);
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

} // namespace kelvra

#include "moc_guardian_panel_mobile_screen.cpp"
