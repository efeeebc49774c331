/*
 * Loads a Lottie animation on a pool thread and plays it in a child view, or shows a fallback
 * widget when no composition comes back. The constructor starts the load: loadComposition reads
 * the file, decodeAsset unpacks it, and the parsed result returns to the GUI thread through a
 * future watcher. There it goes either to handleLoaded, which starts the controller that drives
 * the view's progress, or to showFallback; both end by emitting settled.
 */
#include "core/widgets/flexible_lottie.h"

#include "core/app/app_paths.h"
#include "platform/ui/lottie_view.h"
#include "platform/ui/motion.h"
#include "platform/ui/zip_archive.h"

#include <QFile>
#include <QFutureWatcher>
#include <QtConcurrent>

namespace kelvra {

namespace {
constexpr char kPackedPrefix[] = "assets/";

// Strips the prefix before asking AppPaths, so "assets/x.json" is looked up as "x.json"; any other
// path comes back unchanged.
QString resolvedLottiePath(const QString &path)
{
    if (path.startsWith(QLatin1String(kPackedPrefix)))
        return AppPaths::asset(path.mid(int(qstrlen(kPackedPrefix))));
    return path;
}

// Runs on the worker. Path only decides the format, file is where the bytes are read from. A file
// that does not open or bytes that decodeAsset turns down give null, which the caller answers with
// the fallback.
std::shared_ptr<const ui::LottieComposition> loadComposition(const QString &path, const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    const auto json = FlexibleLottie::decodeAsset(path, f.readAll());
    if (!json)
        return nullptr;
    return ui::LottieComposition::fromJson(*json);
}
} // namespace

std::optional<QString> pickDotLottieAnimation(const QStringList &names)
{
    QStringList candidates;
    for (const QString &name : names) {
        // Filtering uses the lower-cased copy, but the stored spelling is kept, since that is the
        // name later passed to the archive's read.
        const QString lower = name.toLower();
        if (lower.endsWith(QLatin1String(".json")) && !lower.endsWith(QLatin1String("manifest.json")) &&
            !lower.startsWith(QLatin1String("__macosx/")))
            candidates << name;
    }
    if (candidates.isEmpty())
        return std::nullopt;
    // Stored order decides within each group: "x.json", "a/y.json", "a/z.json" gives "a/y.json",
    // and without the two "a/" entries "x.json".
    for (const QString &name : std::as_const(candidates)) {
        if (name.startsWith(QLatin1String("animations/")) || name.startsWith(QLatin1String("a/")))
            return name;
    }
    return candidates.first();
}

std::optional<QByteArray> FlexibleLottie::decodeAsset(const QString &path, const QByteArray &bytes)
{
    if (!path.endsWith(QLatin1String(".lottie")))
        return bytes;
    const ui::ZipArchive archive(bytes);
    if (!archive.isValid())
        return std::nullopt;
    const auto entry = pickDotLottieAnimation(archive.entryNames());
    if (!entry)
        return std::nullopt;
    return archive.read(*entry);
}

FlexibleLottie *FlexibleLottie::asset(const QString &path, QWidget *fallback, int height, bool loop,
                                      std::optional<int> width, QWidget *parent)
{
    return new FlexibleLottie(path, fallback, height, loop, width, parent);
}

FlexibleLottie::FlexibleLottie(const QString &path, QWidget *fallback, int height, bool loop, std::optional<int> width,
                               QWidget *parent)
    : QWidget(parent), m_path(path), m_fallback(fallback), m_height(height), m_loop(loop), m_width(width)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(height);
    if (width)
        setFixedWidth(*width);
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_view = new ui::LottieView(this);
    // Reparenting makes this widget the owner; the explicit hide keeps the fallback from appearing
    // together with its parent.
    if (m_fallback) {
        m_fallback->setParent(this);
        m_fallback->hide();
    }
    startLoading();
}

FlexibleLottie::~FlexibleLottie() = default;

qint64 FlexibleLottie::durationMs() const
{
    return m_view->composition() ? m_view->composition()->durationMs() : 0;
}

QSize FlexibleLottie::sizeHint() const
{
    // Without a width the hint is a square: height 120 gives 120 by 120.
    return {m_width.value_or(m_height), m_height};
}

void FlexibleLottie::resizeEvent(QResizeEvent *)
{
    m_view->setGeometry(rect());
    if (m_fallback)
        m_fallback->setGeometry(rect());
}

void FlexibleLottie::startLoading()
{
    // The worker gets copies of both strings and never touches this widget, which may be destroyed
    // while the read is still running.
    const QString path = m_path;
    const QString file = resolvedLottiePath(path);
    auto *watcher = new QFutureWatcher<std::shared_ptr<const ui::LottieComposition>>(this);
    // Connected before setFuture, so a load that ends at once is still reported. With this as
    // context, destroying the widget drops the callback.
    connect(watcher, &QFutureWatcher<std::shared_ptr<const ui::LottieComposition>>::finished, this, [this, watcher] {
        watcher->deleteLater();
        auto composition = watcher->result();
        if (composition)
            handleLoaded(std::move(composition));
        else
            showFallback();
    });
    watcher->setFuture(QtConcurrent::run([path, file] { return loadComposition(path, file); }));
}

void FlexibleLottie::handleLoaded(std::shared_ptr<const ui::LottieComposition> composition)
{
    // Only the first report counts: later ones never restart the controller.
    if (m_loaded)
        return;
    m_loaded = true;
    m_state = State::playing;
    // Read before the move below, which leaves composition empty.
    const auto duration = std::chrono::milliseconds(composition->durationMs());
    m_view->setComposition(std::move(composition));
    m_view->setGeometry(rect());
    const auto follow = [this] { m_view->setProgress(m_controller.value()); };
    // Reduced motion turns a loop into a single pass that ends on the last frame.
    if (m_loop && !ui::Motion::reduced())
        m_controller.start(follow, 0, 1, duration, {.easing = QEasingCurve::Linear, .loop = true});
    else
        m_controller.start(follow, 0, 1, duration, {.easing = QEasingCurve::Linear});
    Q_EMIT settled();
}

void FlexibleLottie::showFallback()
{
    m_state = State::fallback;
    m_view->hide();
    if (m_fallback) {
        m_fallback->setGeometry(rect());
        m_fallback->show();
    }
    Q_EMIT settled();
}

} // namespace kelvra

#include "moc_flexible_lottie.cpp"
