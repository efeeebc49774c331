#pragma once
// Markdown blocks laid out for a width: text flows, images slots, and the boxes, bars and
// lines of quotes, code blocks, lists and tables. Paints on any QPainter; every flow's
// characters form one selectable range, in reading order.

#include "platform/text/markdown_document.h"
#include "platform/text/markdown_style.h"
#include "platform/text/text_flow.h"

#include <QRectF>
#include <functional>
#include <vector>

namespace kelvra {

struct MarkdownRenderOptions {
    // Single line ends inside a paragraph stay line ends (otherwise they are spaces).
    bool softBreaksAsLineBreaks = false;
    // Formulas pass through this before they are typeset (the formula clean-up).
    std::function<QString(const QString &)> mathPreprocessor;
};

class MarkdownLayout {
public:
    struct Image {
        QString url;
        QString alt;
        int link = -1;
        QRectF rect;  // from the last layout
    };
    // The size an image takes at most width wide.
    using ImageSizer = std::function<QSizeF(int image, qreal width)>;

    MarkdownLayout();
    ~MarkdownLayout();

    // Builds the flows; showImages false shows every image as its alternative text.
    void setContent(const MarkdownDocument &document, const MarkdownStyle &style,
                    const MarkdownRenderOptions &options, bool showImages);
    qreal layout(qreal width, const ImageSizer &sizer = {});
    [[nodiscard]] qreal height() const { return m_height; }
    [[nodiscard]] qreal laidOutWidth() const { return m_width; }
    [[nodiscard]] qreal naturalWidth();

    void paint(QPainter &painter, const QPointF &origin, int selectionFrom = 0, int selectionTo = 0,
               int hoveredLink = -1) const;

    [[nodiscard]] const std::vector<Image> &images() const { return m_images; }

    // Selectable characters, counting one separator between flows.
    [[nodiscard]] int length() const;
    [[nodiscard]] int hitTest(const QPointF &pos) const;
    [[nodiscard]] int linkAt(const QPointF &pos) const;
    [[nodiscard]] QList<QRectF> linkRects(int link) const;
    [[nodiscard]] QString linkText(int link) const;
    [[nodiscard]] QString text(int from, int to) const;
    [[nodiscard]] QString plainText() const;
    [[nodiscard]] std::pair<int, int> wordAt(int offset) const;
    [[nodiscard]] QRectF characterRect(int offset) const;
    [[nodiscard]] int flowCount() const { return int(m_flows.size()); }

    struct Node;

private:
    struct Flow {
        TextFlow flow;
        QPointF pos;
        int base = 0;
        bool selectable = true;
    };
    struct Decoration {
        enum class Kind : quint8 { Fill, Frame };
        Kind kind = Kind::Fill;
        QRectF rect;
        QColor color;
        qreal radius = 0;
        qreal width = 0;
        // Round only the right-hand corners (block quotes with a bar on the left).
        bool rightCornersOnly = false;
    };

    int addFlow(const std::vector<MarkdownSpan> &spans, const MarkdownTextStyle &base, bool selectable,
                qreal scale = 1, int extraWeight = 0);
    void buildBlocks(const std::vector<MarkdownBlock> &blocks, std::vector<Node> &out, const MarkdownTextStyle &text);
    void buildBlock(const MarkdownBlock &block, std::vector<Node> &out, const MarkdownTextStyle &text);
    qreal place(Node &node, qreal x, qreal y, qreal width, const ImageSizer &sizer);
    qreal placeStack(std::vector<Node> &nodes, qreal x, qreal y, qreal width, qreal gap, const ImageSizer &sizer);
    int flowAt(const QPointF &pos) const;
    void renumber();

    MarkdownStyle m_style;
    MarkdownRenderOptions m_options;
    bool m_showImages = true;
    std::vector<Flow> m_flows;
    std::vector<Node> m_root;
    std::vector<Decoration> m_decorations;
    std::vector<Image> m_images;
    std::vector<QString> m_linkTexts;
    int m_listDepth = 0;
    qreal m_width = -1;
    qreal m_height = 0;
};

} // namespace kelvra
