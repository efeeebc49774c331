#pragma once
// A self-painted Markdown view: selectable text with inline and display formulas, links
// that report through linkActivated (only the targets the link schemes allow), images
// through a builder of image widgets, a height for every width so it sits in scroll areas,
// and its text exposed to screen readers.

#include "platform/text/markdown_document.h"
#include "platform/text/markdown_layout.h"
#include "platform/text/markdown_style.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace kelvra {

class MarkdownView : public QWidget {
    Q_OBJECT
public:
    // Makes the widget that shows one image (loading it as it sees fit); it becomes a child
    // of parent and is given the width the text has, its height from heightForWidth or its
    // size hint. Without a builder images show their alternative text.
    using ImageBuilder = std::function<QWidget *(const QString &url, const QString &alt, QWidget *parent)>;

    explicit MarkdownView(QWidget *parent = nullptr);
    ~MarkdownView() override;

    void setMarkdown(const QString &markdown);
    [[nodiscard]] const QString &markdown() const { return m_markdown; }
    void setMarkdownStyle(const MarkdownStyle &style);
    [[nodiscard]] const MarkdownStyle &markdownStyle() const { return m_style; }
    void setRenderOptions(const MarkdownRenderOptions &options);
    void setLinkSchemes(const QStringList &schemes);
    // Applied to every formula's source before it is typeset (see MarkdownParseOptions).
    void setFormulaPreprocessor(std::function<QString(const QString &)> preprocessor);
    // Off: dollar signs and backslash brackets stay text (prices in texts without formulas).
    void setMathEnabled(bool enabled);
    void setImageBuilder(ImageBuilder builder);
    void setSelectable(bool selectable);
    [[nodiscard]] bool isSelectable() const { return m_selectable; }

    [[nodiscard]] const MarkdownDocument &document() const { return m_document; }
    [[nodiscard]] QString plainText() const;
    [[nodiscard]] QString selectedText() const;
    void selectAll();
    void clearSelection();

    [[nodiscard]] int linkCount() const { return int(m_document.links.size()); }
    [[nodiscard]] QString linkTarget(int link) const;
    [[nodiscard]] QString linkText(int link) const;
    // Where a link is drawn, in widget coordinates.
    [[nodiscard]] QList<QRectF> linkRects(int link) const;
    void activateLink(int link);
    [[nodiscard]] QList<QWidget *> imageWidgets() const;

    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    void linkActivated(const QString &target);
    void linkHovered(const QString &target);
    void selectionChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void rebuild();
    void relayout() const;
    void ensureLayout() const;
    void positionImages();
    QSizeF imageSize(int image, qreal width) const;
    void setHoveredLink(int link);
    void setSelection(int anchor, int cursor);
    void copySelection() const;

    QString m_markdown;
    MarkdownStyle m_style;
    MarkdownRenderOptions m_options;
    MarkdownParseOptions m_parseOptions;
    ImageBuilder m_imageBuilder;
    MarkdownDocument m_document;
    mutable MarkdownLayout m_layout;
    mutable QHash<int, int> m_heights;
    std::vector<QPointer<QWidget>> m_images;
    bool m_selectable = true;
    bool m_pressPassedOn = false; // the last press went to the holder
    int m_anchor = 0;
    int m_cursor = 0;
    bool m_selecting = false;
    bool m_dragged = false;
    int m_pressLink = -1;
    int m_hoveredLink = -1;
    QPoint m_pressPos;
    int m_generation = 0;

    friend class MarkdownViewAccessible;
};

} // namespace kelvra
