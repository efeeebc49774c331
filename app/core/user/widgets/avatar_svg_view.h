#pragma once
// The SVG portrait of one avatar request, cover-scaled into a square (optionally clipped
// to a circle). A portrait already in memory shows in the first frame; otherwise the
// placeholder shows until the document arrives. With keepPrevious the last portrait
// stays while the next request loads. onFailed runs once each time a request cannot be
// had.

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

struct AvatarSvgViewOptions {
    int size = 40;
    std::function<QWidget *(int size, QWidget *parent)> placeholder{}; // none: nothing drawn meanwhile
    std::function<void()> onFailed{};
    bool keepPrevious = false;
    bool circle = false;
};

class AvatarSvgView : public QWidget {
    Q_OBJECT
public:
    AvatarSvgView(QUrl request, AvatarSvgViewOptions options, QWidget *parent = nullptr);

    // A request of another text resolves anew.
    void setRequest(const QUrl &request);
    [[nodiscard]] const QUrl &request() const { return m_request; }
    [[nodiscard]] bool showsPortrait() const { return m_svg.has_value(); }
    [[nodiscard]] QSize sizeHint() const override { return {m_options.size, m_options.size}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void resolve();
    void showSvg(std::optional<QString> svg, const QString &key);
    void syncPlaceholder();

    QUrl m_request;
    AvatarSvgViewOptions m_options;
    std::optional<QString> m_svg;
    QString m_svgKey; // the request the SVG shown belongs to
    quint64 m_generation = 0;
    QPointer<QWidget> m_placeholder;
};

} // namespace kelvra
