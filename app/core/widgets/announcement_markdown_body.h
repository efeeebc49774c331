#pragma once
// Notice Markdown drawn one way everywhere (announcements, the maintenance pre-notice and
// page): selectable text in the dark notice style at a base size, web links opened outside
// the application through the one web-link rule, and pictures from the packed assets
// ("asset:" targets, never outside the asset folder) or from the network through the
// figure loader, with a loading box and a fallback box that names the picture.

#include "platform/text/markdown_style.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace kelvra {

class MarkdownView;

class AnnouncementMarkdownBody : public QWidget {
    Q_OBJECT
public:
    AnnouncementMarkdownBody(QString markdown, QMargins insets = {}, qreal baseSize = 15, QWidget *parent = nullptr);

    void setMarkdown(const QString &markdown);
    [[nodiscard]] MarkdownView *view() const { return m_view; }
    [[nodiscard]] qreal baseSize() const { return m_baseSize; }

    // The notice style sheet at base size s.
    [[nodiscard]] static MarkdownStyle styleFor(qreal s);
    // The file an "asset:" target names under the packed asset folder; none for an
    // absolute path, a host part, "..", or anything that leaves the folder.
    [[nodiscard]] static std::optional<QString> resolveAssetTarget(const QString &target);
    // What a tapped link opens: the web-link rule's target, none for anything else.
    [[nodiscard]] static std::optional<QString> linkTarget(const QString &target);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

Q_SIGNALS:
    // A link was handed to the system (tests watch it).
    void linkOpened(const QString &url);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void openLink(const QString &target);

    MarkdownView *m_view;
    QMargins m_insets;
    qreal m_baseSize;
};

// One picture of a notice: loading, shown or failed.
class NoticeMarkdownImage : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, shown, failed };
    static constexpr int kLoadingHeight = 160;
    static constexpr int kFallbackHeight = 64;

    NoticeMarkdownImage(QString target, QString alt, QWidget *parent = nullptr);
    ~NoticeMarkdownImage() override;

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] bool isNetwork() const { return m_network; }
    // The text of the fallback box: the alternative text, else the target.
    [[nodiscard]] QString fallbackText() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void settled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void startLoading();
    void finish(QImage image);

    QString m_target;
    QString m_alt;
    bool m_network = false;
    State m_state = State::loading;
    QImage m_image;
    int m_spinTimer = 0;
    int m_spinStep = 0;
};

} // namespace kelvra
