#pragma once
// A packed vector animation in a box of given height (and width, else the parent's):
// a Lottie JSON file, or a dotLottie archive whose animation entry pickDotLottieAnimation
// chooses. It loops, or plays once and holds its last frame; a missing, damaged or
// unreadable asset shows the fallback view in the same box, and nothing is reported.
// Reading and parsing run on a worker; the controller runs on the shared animation driver.

#include "platform/ui/animation.h"
#include "platform/ui/lottie_composition.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

namespace kelvra {

namespace ui {
class LottieView;
}

// The entry of a dotLottie archive to play: the first JSON entry (case-insensitive) that
// is neither a manifest nor under "__MACOSX/", preferring one under "animations/" or "a/"
// (compared as stored).
[[nodiscard]] std::optional<QString> pickDotLottieAnimation(const QStringList &names);

class FlexibleLottie : public QWidget {
    Q_OBJECT
public:
    // path: "assets/…" names a packed asset; any other path is a file. The view owns fallback.
    static FlexibleLottie *asset(const QString &path, QWidget *fallback, int height, bool loop = true,
                                 std::optional<int> width = std::nullopt, QWidget *parent = nullptr);
    ~FlexibleLottie() override;

    enum class State { loading, playing, fallback };
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] bool loops() const { return m_loop; }
    // The controller's value: 0 at the first frame, 1 at the last.
    [[nodiscard]] double progress() const { return m_controller.value(); }
    [[nodiscard]] bool animating() const { return m_controller.animating(); }
    [[nodiscard]] ui::LottieView *view() const { return m_view; }
    [[nodiscard]] QWidget *fallback() const { return m_fallback; }
    // The animation's own length, once loaded.
    [[nodiscard]] qint64 durationMs() const;

    // Bytes of a file as the player decodes them: a dotLottie archive's chosen entry, or
    // the JSON itself; none when nothing qualifies or the archive is damaged.
    [[nodiscard]] static std::optional<QByteArray> decodeAsset(const QString &path, const QByteArray &bytes);

    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    // The composition has loaded (playing) or the fallback is shown.
    void settled();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    FlexibleLottie(const QString &path, QWidget *fallback, int height, bool loop, std::optional<int> width,
                   QWidget *parent);
    void startLoading();
    void handleLoaded(std::shared_ptr<const ui::LottieComposition> composition);
    void showFallback();

    QString m_path;
    QPointer<QWidget> m_fallback;
    ui::LottieView *m_view = nullptr;
    int m_height;
    bool m_loop;
    std::optional<int> m_width;
    bool m_loaded = false;
    State m_state = State::loading;
    ui::ValueAnimation m_controller{0};
};

} // namespace kelvra
