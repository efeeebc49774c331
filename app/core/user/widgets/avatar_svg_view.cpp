/*
 * Shows the portrait of the current request, taken from memory when the source has it and
 * otherwise loaded by a detached coroutine. Each resolve raises a generation number that travels
 * with the load, so only the answer to the latest request is shown. The placeholder follows from
 * whether an SVG is held.
 */
#include "core/user/widgets/avatar_svg_view.h"

#include "core/user/widgets/avatar_picture_cache.h"
#include "core/user/widgets/avatar_view_source.h"
#include "platform/async/async.h"

#include <QPainter>

namespace kelvra {

namespace {

// The view may be destroyed while the load is suspended, so the coroutine holds a guarded pointer
// and checks it before delivering. The source is read only before the wait, as another may be
// installed meanwhile.
QCoro::Task<> loadInto(QPointer<AvatarSvgView> view, QUrl request, quint64 generation,
                       std::function<void(AvatarSvgView *, quint64, std::optional<QString>)> deliver)
{
    const auto &source = AvatarViewSource::current();
    if (!source.load)
        co_return;
    auto loading = source.load(request);
    std::optional<QString> svg = co_await std::move(loading);
    if (view)
        deliver(view.data(), generation, std::move(svg));
}

} // namespace

AvatarSvgView::AvatarSvgView(QUrl request, AvatarSvgViewOptions options, QWidget *parent)
    : QWidget(parent), m_request(std::move(request)), m_options(std::move(options))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedSize(m_options.size, m_options.size);
    resolve();
}

void AvatarSvgView::setRequest(const QUrl &request)
{
    if (request == m_request)
        return;
    m_request = request;
    if (!m_options.keepPrevious)
        m_svg.reset();
    resolve();
}

void AvatarSvgView::resolve()
{
    // Raised before the memory lookup too, so that a hit also outdates a load still running. If
    // request A started as 1 and B as 2, A's late answer carries 1 and is dropped.
    ++m_generation;
    const QString key = m_request.toString(QUrl::FullyEncoded);
    const auto &source = AvatarViewSource::current();
    if (source.peek) {
        if (auto hit = source.peek(m_request)) {
            showSvg(std::move(hit), key);
            return;
        }
    }
    // With keepPrevious the old SVG is still held here, so no placeholder covers it.
    syncPlaceholder();
    const quint64 generation = m_generation;
    auto deliver = [](AvatarSvgView *view, quint64 gen, std::optional<QString> svg) {
        if (gen != view->m_generation)
            return; // the request changed meanwhile
        if (!svg) {
            if (view->m_options.onFailed)
                view->m_options.onFailed();
            return;
        }
        // The generations match, so m_request is still the request this SVG was loaded for.
        view->showSvg(std::move(svg), view->m_request.toString(QUrl::FullyEncoded));
    };
    fireAndForget(loadInto(QPointer<AvatarSvgView>(this), m_request, generation, deliver), "avatar view load");
}

void AvatarSvgView::showSvg(std::optional<QString> svg, const QString &key)
{
    m_svg = std::move(svg);
    m_svgKey = key;
    syncPlaceholder();
    update();
}

void AvatarSvgView::syncPlaceholder()
{
    const bool wanted = !m_svg && m_options.placeholder;
    if (wanted && !m_placeholder) {
        m_placeholder = m_options.placeholder(m_options.size, this);
        // The factory may return null; then nothing is drawn during the wait.
        if (m_placeholder) {
            m_placeholder->move(0, 0);
            m_placeholder->show();
        }
    } else if (!wanted && m_placeholder) {
        // Deletion waits for the event loop, so the placeholder is hidden now to uncover the
        // portrait.
        m_placeholder->deleteLater();
        m_placeholder->hide();
        m_placeholder = nullptr;
    }
}

void AvatarSvgView::paintEvent(QPaintEvent *)
{
    if (!m_svg)
        return;
    // The key must be m_svgKey, not m_request: with keepPrevious the SVG shown may belong to the
    // earlier request, and would otherwise be cached under the new one.
    const QPixmap pixmap =
        AvatarPictureCache::instance().portrait(m_svgKey, *m_svg, m_options.size, devicePixelRatioF(), m_options.circle);
    if (pixmap.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(QPoint(0, 0), pixmap);
}

} // namespace kelvra

#include "moc_avatar_svg_view.cpp"
