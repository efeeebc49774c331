/*
 * Keeps one lasting host per slide in the page view and fills or empties it as the position moves.
 * A position report runs syncPages, which builds and deletes contents, while a change of the
 * controller's index runs syncStages and then follow. Hosts, contents and stage callbacks are
 * parallel lists by slide index, with a null content for a page that is not built.
 */
#include "features/user/presentation/presentation_layout.h"

#include "features/user/presentation/presentation_controller.h"
#include "platform/ui/page_switcher.h"
#include "platform/ui/page_view.h"

#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
// Pages this far (in pages) from the view's position exist; the rest are dropped.
constexpr double kBuiltReach = 1;
} // namespace

PresentationLayout::PresentationLayout(PresentationController *controller, PresentationActions actions, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_actions(std::move(actions)),
      m_switcher(std::make_unique<ui::PageSwitcher>(controller->index())), m_view(new ui::PageView)
{
    setAttribute(Qt::WA_NoSystemBackground);
    const int count = int(PresentationController::slides().size());
    for (int i = 0; i < count; ++i) {
        auto *host = new QWidget;
        auto *box = new QVBoxLayout(host);
        box->setContentsMargins(0, 0, 0, 0);
        m_view->addPage(host);
        m_hosts << host;
        m_contents << nullptr;
        m_stageFlags << std::function<void(bool)>();
    }
}

PresentationLayout::~PresentationLayout()
{
    // Only when it is still ours: a successor may already have attached its own.
    m_controller->detach(m_switcher.get());
    // The switcher is destroyed with the members, before the child widgets are, so the view has to
    // let go of it here.
    m_view->setSwitcher(nullptr);
}

void PresentationLayout::begin()
{
    m_view->setSwitcher(m_switcher.get());
    m_controller->attach(m_switcher.get());
    connect(m_view, &ui::PageView::pageChanged, m_controller, &PresentationController::onPageChanged);
    connect(m_view, &ui::PageView::positionChanged, this, [this] { syncPages(); });
    connect(m_controller, &PresentationController::changed, this, [this] {
        syncStages();
        follow();
    });
    // No signal has come yet, so the first pages and the controls are brought up to date by hand.
    syncPages();
    follow();
}

QWidget *PresentationLayout::pageContent(int index) const
{
    return index >= 0 && index < m_contents.size() ? m_contents[index] : nullptr;
}

void PresentationLayout::syncPages()
{
    const double position = m_view->position();
    for (int i = 0; i < m_hosts.size(); ++i) {
        // At position 2 pages 1 to 3 are kept. At 2.5 only 2 and 3 are, since 1 and 4 are 1.5
        // away.
        const bool wanted = std::abs(i - position) <= kBuiltReach;
        if (wanted && !m_contents[i]) {
            auto *content = new QWidget;
            auto *box = new QVBoxLayout(content);
            box->setContentsMargins(0, 0, 0, 0);
            BuiltStage stage{nullptr, {}};
            buildPage(i, content, &stage);
            m_stageFlags[i] = stage.setActive;
            m_hosts[i]->layout()->addWidget(content);
            content->show();
            m_contents[i] = content;
            // A stage built while its slide is current learns it at once.
            if (m_stageFlags[i])
                m_stageFlags[i](i == m_controller->index());
        } else if (!wanted && m_contents[i]) {
            // The callback may point into the content, so it is cleared before the content is
            // deleted.
            m_stageFlags[i] = {};
            delete m_contents[i];
            m_contents[i] = nullptr;
        }
    }
}

void PresentationLayout::syncStages()
{
    // All built stages are told, so the one just left is switched off in the same pass.
    for (int i = 0; i < m_stageFlags.size(); ++i)
        if (m_stageFlags[i])
            m_stageFlags[i](i == m_controller->index());
}

} // namespace kelvra

#include "moc_presentation_layout.cpp"
