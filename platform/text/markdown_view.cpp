/*
 * Parses Markdown into a document, hands it to one layout object and uses that layout for
 * painting, hit testing, selection and accessibility. Setters that change parsing go through
 * setMarkdown; those that change only appearance or images go straight to rebuild, which renews
 * the content, the image widgets and the selection. Height queries lay out the same object at
 * other widths, so code that needs positions calls ensureLayout first. Link indexes and character
 * offsets hold only until the next rebuild. The accessible classes expose the text and one child
 * per link, renewed when a generation counter moves.
 */
#include "platform/text/markdown_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <utility>
#include <QStyle>

namespace kelvra {

// ---- accessibility ------------------------------------------------------------------------

class MarkdownLinkAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MarkdownLinkAccessible(MarkdownView *view, int link) : m_view(view), m_link(link) {}

    // The QPointer turns null once the view is gone and the index is checked against the current
    // link count, so an interface a client still holds answers with empty values.
    bool isValid() const override { return m_view && m_link < m_view->linkCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return m_view->linkText(m_link);
        if (t == QAccessible::Description || t == QAccessible::Value)
            return m_view->linkTarget(m_link);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // A link wrapped over several lines has several rects; the result is the box around them.
        // toAlignedRect grows it to whole pixels, and only its corner is mapped to the screen.
        QRectF united;
        for (const QRectF &r : m_view->linkRects(m_link))
            united = united.united(r);
        const QRect local = united.toAlignedRect();
        return QRect(m_view->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.linked = true;
        s.focusable = true;
        if (!isValid() || !m_view->isVisible())
            s.invisible = true;
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && isValid())
            m_view->activateLink(m_link);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<MarkdownView> m_view;
    int m_link;
};

class MarkdownViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit MarkdownViewAccessible(MarkdownView *view) : QAccessibleWidget(view, QAccessible::StaticText) {}
    ~MarkdownViewAccessible() override { dropChildren(); }

    MarkdownView *view() const { return static_cast<MarkdownView *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        // Without an explicit accessible name the whole plain text serves as the name, which is
        // why rebuild reports NameChanged.
        if (t == QAccessible::Name) {
            const QString name = QAccessibleWidget::text(t);
            return name.isEmpty() ? view()->plainText() : name;
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return view()->linkCount(); }
    QAccessibleInterface *child(int index) const override
    {
        syncChildren();
        if (index < 0 || index >= int(m_children.size()))
            return nullptr;
        return QAccessible::accessibleInterface(m_children[size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        syncChildren();
        for (size_t i = 0; i < m_children.size(); ++i) {
            if (QAccessible::accessibleInterface(m_children[i]) == child)
                return int(i);
        }
        return -1;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Text interface over the selectable characters.
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        // The anchor lies after the cursor when the user drags backwards, so the two are put in
        // order. There is one selection at most, hence only index 0 has a range.
        if (index == 0 && view()->m_anchor != view()->m_cursor) {
            *start = std::min(view()->m_anchor, view()->m_cursor);
            *end = std::max(view()->m_anchor, view()->m_cursor);
        }
    }
    int selectionCount() const override { return view()->m_anchor != view()->m_cursor ? 1 : 0; }
    // With a single selection, adding one replaces the present one.
    void addSelection(int start, int end) override { view()->setSelection(start, end); }
    void removeSelection(int) override { view()->clearSelection(); }
    void setSelection(int, int start, int end) override { view()->setSelection(start, end); }
    int cursorPosition() const override { return view()->m_cursor; }
    void setCursorPosition(int position) override { view()->setSelection(position, position); }
    QString text(int start, int end) const override
    {
        view()->ensureLayout();
        return view()->m_layout.text(start, end);
    }
    int characterCount() const override
    {
        view()->ensureLayout();
        return view()->m_layout.length();
    }
    QRect characterRect(int offset) const override
    {
        // A height query may have left the layout at another width. Layout and widget coordinates
        // are the same, since paintEvent draws at the origin, so mapping to the screen is enough.
        view()->ensureLayout();
        const QRect local = view()->m_layout.characterRect(offset).toAlignedRect();
        return QRect(view()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        view()->ensureLayout();
        return view()->m_layout.hitTest(view()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return {};
    }

private:
    void syncChildren() const
    {
        // The count alone would miss a new text with as many links as the old: two links replaced
        // by two others still make 2, but rebuild has raised the generation. Starting at -1
        // against the view's 0 makes the first call build the list as well.
        if (m_generation == view()->m_generation && int(m_children.size()) == view()->linkCount())
            return;
        const_cast<MarkdownViewAccessible *>(this)->dropChildren();
        for (int i = 0; i < view()->linkCount(); ++i)
            m_children.push_back(QAccessible::registerAccessibleInterface(new MarkdownLinkAccessible(view(), i)));
        m_generation = view()->m_generation;
    }
    void dropChildren()
    {
        // The link interfaces were registered with Qt's accessibility cache, so they are deleted
        // by id, which also removes them from that cache.
        for (QAccessible::Id id : m_children)
            QAccessible::deleteAccessibleInterface(id);
        m_children.clear();
    }

    mutable std::vector<QAccessible::Id> m_children;
    mutable int m_generation = -1;
};

namespace {

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    // Qt asks with the object's class name and then with those of its base classes, so subclasses
    // of the view get this interface too. Null lets other factories answer.
    if (className == QLatin1String("kelvra::MarkdownView") && object && object->isWidgetType())
        return new MarkdownViewAccessible(static_cast<MarkdownView *>(object));
    return nullptr;
}

} // namespace

// ---- view -----------------------------------------------------------------------------------

MarkdownView::MarkdownView(QWidget *parent) : QWidget(parent)
{
    // The local static installs the factory once, however many views are made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    m_style = MarkdownStyle::standard();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Without tracking, moves arrive only while a button is down and links would not react to
    // hovering.
    setMouseTracking(true);
    setSelectable(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

MarkdownView::~MarkdownView() = default;

void MarkdownView::setMarkdown(const QString &markdown)
{
    // There is no early return for an unchanged text: the setters of parse options pass m_markdown
    // back in to have it parsed with the new options.
    m_markdown = markdown;
    m_document = MarkdownDocument::parse(markdown, m_parseOptions);
    rebuild();
}

void MarkdownView::setMarkdownStyle(const MarkdownStyle &style)
{
    m_style = style;
    rebuild();
}

void MarkdownView::setRenderOptions(const MarkdownRenderOptions &options)
{
    m_options = options;
    rebuild();
}

void MarkdownView::setLinkSchemes(const QStringList &schemes)
{
    m_parseOptions.linkSchemes = schemes;
    setMarkdown(m_markdown);
}

void MarkdownView::setFormulaPreprocessor(std::function<QString(const QString &)> preprocessor)
{
    m_parseOptions.formulaPreprocessor = std::move(preprocessor);
    setMarkdown(m_markdown);
}

void MarkdownView::setMathEnabled(bool enabled)
{
    if (m_parseOptions.math == enabled)
        return;
    m_parseOptions.math = enabled;
    setMarkdown(m_markdown);
}

void MarkdownView::setImageBuilder(ImageBuilder builder)
{
    m_imageBuilder = std::move(builder);
    rebuild();
}

void MarkdownView::setSelectable(bool selectable)
{
    m_selectable = selectable;
    // Click focus is what brings the copy and select-all keys to keyPressEvent.
    setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
    if (!selectable)
        clearSelection();
    setCursor(selectable ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void MarkdownView::rebuild()
{
    // Tells the accessible interface that its link children belong to an older text.
    ++m_generation;
    // A widget deleted elsewhere has left a null pointer here, and deleting null does nothing.
    for (const QPointer<QWidget> &w : m_images)
        delete w.data();
    m_images.clear();
    // The content has to be set before the builder runs, because the list of images comes from the
    // layout.
    m_layout.setContent(m_document, m_style, m_options, bool(m_imageBuilder));
    if (m_imageBuilder) {
        for (const MarkdownLayout::Image &img : m_layout.images()) {
            QWidget *w = m_imageBuilder(img.url, img.alt, this);
            if (w) {
                w->setParent(this);
                // A child added to a parent that is already visible stays hidden until it is
                // shown.
                w->show();
            }
            // Null results are stored too, so that index i here stays the layout's image i for
            // imageSize and positionImages.
            m_images.emplace_back(w);
        }
    }
    m_heights.clear();
    // Offsets and link indexes refer to the old content and would point at unrelated text or links
    // in the new one.
    m_anchor = m_cursor = 0;
    m_hoveredLink = -1;
    m_pressLink = -1;
    // Called directly because ensureLayout compares widths only, and the width has usually not
    // changed here.
    relayout();
    positionImages();
    updateGeometry();
    update();
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

// Measures an image for the layout, which passes the width it has to offer. A missing or deleted
// widget gives an empty size. A widget with a hint of 400x200 keeps that size at width 800 and
// becomes 300x150 at width 300.
QSizeF MarkdownView::imageSize(int image, qreal width) const
{
    if (image < 0 || size_t(image) >= m_images.size() || !m_images[size_t(image)])
        return {};
    const QWidget *w = m_images[size_t(image)];
    const QSize hint = w->sizeHint().expandedTo(w->minimumSizeHint());
    qreal wWidth = width;
    // A widget that neither expands nor derives its height from its width is not stretched beyond
    // its hint. Without a usable hint width it takes the full width.
    if (!(w->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag) && !w->hasHeightForWidth()
        && hint.width() > 0)
        wWidth = std::min<qreal>(width, hint.width());
    qreal wHeight;
    if (w->hasHeightForWidth())
        wHeight = w->heightForWidth(int(wWidth));
    else if (hint.width() > 0 && wWidth < hint.width())
        wHeight = hint.height() * wWidth / hint.width();
    else
        wHeight = hint.height();
    // A plain QWidget without a layout has a size hint of -1 by -1; the clamp turns that height
    // into 0.
    return QSizeF(wWidth, std::max<qreal>(0, wHeight));
}

void MarkdownView::relayout() const
{
    // A widget can be 0 wide before it is first shown; the layout gets at least 1.
    const qreal w = std::max(1, width());
    m_layout.layout(w, [this](int image, qreal width) { return imageSize(image, width); });
}

void MarkdownView::ensureLayout() const
{
    // heightForWidth shares m_layout: after a query for 400 in a view 600 wide, the lines are
    // still broken for 400 and this lays them out again. Widths are whole pixels, so a tolerance
    // of half a pixel catches each real difference.
    if (std::abs(m_layout.laidOutWidth() - std::max(1, width())) > 0.5)
        relayout();
}

void MarkdownView::positionImages()
{
    ensureLayout();
    const auto &images = m_layout.images();
    // Both lengths are checked because the two lists are kept separately; null entries are images
    // without a widget.
    for (size_t i = 0; i < m_images.size() && i < images.size(); ++i) {
        if (QWidget *w = m_images[i])
            w->setGeometry(images[i].rect.toAlignedRect());
    }
}

bool MarkdownView::hasHeightForWidth() const
{
    return true;
}

int MarkdownView::heightForWidth(int width) const
{
    // Outer layouts ask for the same widths repeatedly, so heights are remembered until rebuild or
    // a LayoutRequest clears them. A miss leaves m_layout at the queried width, which ensureLayout
    // puts right before positions are used.
    auto it = m_heights.constFind(width);
    if (it != m_heights.constEnd())
        return *it;
    const qreal h = m_layout.layout(std::max(1, width), [this](int image, qreal w) { return imageSize(image, w); });
    // Rounded up so that a height of 100.2 gets 101 pixels and the last line is not cut.
    const int result = int(std::ceil(h));
    m_heights.insert(width, result);
    return result;
}

QSize MarkdownView::sizeHint() const
{
    // The natural width is capped at 640 so that long paragraphs do not ask for one endless line,
    // and raised to 40 at least: 900 gives 640, 12.3 gives 40.
    const int w = int(std::ceil(std::min<qreal>(m_layout.naturalWidth(), 640)));
    const int width = std::max(w, 40);
    return QSize(width, heightForWidth(width));
}

QSize MarkdownView::minimumSizeHint() const
{
    return QSize(40, 0);
}

QString MarkdownView::plainText() const
{
    return m_layout.plainText();
}

QString MarkdownView::selectedText() const
{
    if (m_anchor == m_cursor)
        return {};
    ensureLayout();
    // Dragging from offset 10 back to 4 leaves the anchor at 10 and the cursor at 4; the layout is
    // asked for 4 to 10.
    return m_layout.text(std::min(m_anchor, m_cursor), std::max(m_anchor, m_cursor));
}

void MarkdownView::setSelection(int anchor, int cursor)
{
    ensureLayout();
    const int length = m_layout.length();
    // Offsets also come from accessibility clients, so they are clamped: with a length of 20, -5
    // becomes 0 and 50 becomes 20. The end value 20 is allowed, as it stands after the last
    // character.
    anchor = std::clamp(anchor, 0, length);
    cursor = std::clamp(cursor, 0, length);
    // Stops repeated drag events on the same character from repainting and emitting the signal.
    if (anchor == m_anchor && cursor == m_cursor)
        return;
    m_anchor = anchor;
    m_cursor = cursor;
    update();
    Q_EMIT selectionChanged();
}

void MarkdownView::selectAll()
{
    if (m_selectable)
        setSelection(0, m_layout.length());
}

void MarkdownView::clearSelection()
{
    // Collapses to the cursor rather than to 0, so a later Shift-click extends from where the user
    // last was.
    setSelection(m_cursor, m_cursor);
}

QString MarkdownView::linkTarget(int link) const
{
    return link >= 0 && link < linkCount() ? m_document.links[size_t(link)].href : QString();
}

QString MarkdownView::linkText(int link) const
{
    return m_layout.linkText(link);
}

QList<QRectF> MarkdownView::linkRects(int link) const
{
    ensureLayout();
    return m_layout.linkRects(link);
}

void MarkdownView::activateLink(int link)
{
    if (link < 0 || link >= linkCount())
        return;
    // The view itself opens nothing; what happens with the target is up to the receiver. Both
    // mouse clicks and the accessible press action end here.
    Q_EMIT linkActivated(m_document.links[size_t(link)].href);
}

QList<QWidget *> MarkdownView::imageWidgets() const
{
    QList<QWidget *> out;
    for (const QPointer<QWidget> &w : m_images)
        out.append(w.data());
    return out;
}

bool MarkdownView::event(QEvent *event)
{
    // Qt sends this to the parent after a child calls updateGeometry. The remembered heights
    // include the old image size, so they go first.
    if (event->type() == QEvent::LayoutRequest) {
        // An image widget changed its size (loaded, failed): flow the text again.
        m_heights.clear();
        relayout();
        positionImages();
        // Makes the surrounding layout ask for the new height.
        updateGeometry();
        update();
        return true;
    }
    return QWidget::event(event);
}

void MarkdownView::paintEvent(QPaintEvent *)
{
    ensureLayout();
    QPainter painter(this);
    m_layout.paint(painter, QPointF(0, 0), m_anchor, m_cursor, m_hoveredLink);
}

void MarkdownView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
    positionImages();
}

void MarkdownView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    ensureLayout();
    m_pressPos = event->position().toPoint();
    // Recorded even when selection is off, so that links remain clickable in such a view.
    m_pressLink = m_layout.linkAt(event->position());
    m_dragged = false;
    // Text that is neither selectable nor a link here leaves the press to what holds it (a
    // tappable row, a card).
    m_pressPassedOn = !m_selectable && m_pressLink < 0;
    if (m_pressPassedOn) {
        event->ignore();
        return;
    }
    if (m_selectable) {
        const int at = m_layout.hitTest(event->position());
        // Shift keeps the old anchor: with the anchor at 5, a Shift-click at 12 selects 5 to 12. A
        // plain click collapses the selection there.
        if (event->modifiers() & Qt::ShiftModifier)
            setSelection(m_anchor, at);
        else
            setSelection(at, at);
        m_selecting = true;
    }
    event->accept();
}

void MarkdownView::mouseMoveEvent(QMouseEvent *event)
{
    ensureLayout();
    if (event->buttons() & Qt::LeftButton) {
        // Once set, the flag stays until the next press, so moving away and back does not count as
        // a click. With a drag distance of 10, a move of 6 across and 4 down is a drag.
        if ((event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
            m_dragged = true;
        if (m_selecting && m_dragged)
            setSelection(m_anchor, m_layout.hitTest(event->position()));
    }
    setHoveredLink(m_layout.linkAt(event->position()));
    event->accept();
}

void MarkdownView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The release of a press left to the holder goes there too (Qt sends it to the widget
    // that was under the press, whoever took the press).
    if (std::exchange(m_pressPassedOn, false)) {
        event->ignore();
        return;
    }
    ensureLayout();
    m_selecting = false;
    const int link = m_layout.linkAt(event->position());
    // A click needs press and release on the same link without a drag between, so text can be
    // selected starting inside a link.
    if (!m_dragged && link >= 0 && link == m_pressLink) {
        // A Shift-press may have stretched the selection up to the link.
        clearSelection();
        activateLink(link);
    }
    m_pressLink = -1;
    event->accept();
}

void MarkdownView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!m_selectable || event->button() != Qt::LeftButton) {
        // QWidget's handler passes the event to mousePressEvent, so with selection off the second
        // click counts as a press of its own.
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    ensureLayout();
    // The first release has already reset m_pressLink to -1, so the release that follows this
    // selects a word without activating a link again.
    const auto [from, to] = m_layout.wordAt(m_layout.hitTest(event->position()));
    setSelection(from, to);
    event->accept();
}

void MarkdownView::leaveEvent(QEvent *event)
{
    setHoveredLink(-1);
    QWidget::leaveEvent(event);
}

void MarkdownView::setHoveredLink(int link)
{
    // Called on each mouse move; without this check every one would repaint and emit linkHovered.
    if (link == m_hoveredLink)
        return;
    m_hoveredLink = link;
    if (link >= 0)
        setCursor(Qt::PointingHandCursor);
    else
        setCursor(m_selectable ? Qt::IBeamCursor : Qt::ArrowCursor);
    update();
    // For -1 linkTarget gives an empty string, which tells receivers that the pointer has left the
    // link.
    Q_EMIT linkHovered(linkTarget(link));
}

void MarkdownView::copySelection() const
{
    const QString text = selectedText();
    // An empty selection leaves the clipboard's present content alone.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void MarkdownView::keyPressEvent(QKeyEvent *event)
{
    if (m_selectable && event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    if (m_selectable && event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    // Keys not used here go to the base class, which ignores them so that the parent can have
    // them.
    QWidget::keyPressEvent(event);
}

void MarkdownView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_selectable) {
        QWidget::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    QAction *copy = menu.addAction(QStringLiteral("Copiar"));
    copy->setEnabled(m_anchor != m_cursor);
    QAction *all = menu.addAction(QStringLiteral("Selecionar tudo"));
    // exec returns when the menu closes, with null if it was dismissed, which matches neither
    // action.
    QAction *chosen = menu.exec(event->globalPos());
    if (chosen == copy)
        copySelection();
    else if (chosen == all)
        selectAll();
}

} // namespace kelvra

#include "moc_markdown_view.cpp"
