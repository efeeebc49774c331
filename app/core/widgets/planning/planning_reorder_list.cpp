/*
 * Shows numbered rows and turns a drag on a row's handle into a move request. The handle forwards
 * its mouse events to beginDrag, dragTo and endDrag; the list keeps the lifted row and the slot
 * under the pointer, paints the gap line from them and calls onMove at the release. It does not
 * reorder itself: m_order changes only in setRows, which the owner calls with the new order and
 * which reuses row views by id.
 */
#include "core/widgets/planning/planning_reorder_list.h"

#include "core/widgets/planning/planning_style.h"
#include "platform/ui/accessibility.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kGlyphGrip = 0xE0EB; // grip-vertical
constexpr qreal kGripSize = 20;
constexpr int kReorderRowGap = ui::space::GapSmall;
constexpr int kNumberWidth = 22;
constexpr qreal kGapLine = 2;

// A label cut with an ellipsis after two lines.
class TwoLineLabel : public QLabel {
public:
    explicit TwoLineLabel(const QString &text) : QLabel(text)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setFont(ui::font(ui::TextStyle{planning::text::Body, ui::FontWeight::SemiBold}));
        planning::setLabelColor(this, ui::color::TextPrimary.color());
        // Ignored makes the label take the width the layout has left, so a long text cannot widen
        // the row.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setAccessibleName(text);
        m_full = text;
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // Two lines are reserved whatever the width; resizeEvent then fixes the height to what the
    // text needs.
    [[nodiscard]] int heightForWidth(int) const override { return 2 * fontMetrics().lineSpacing(); }
    [[nodiscard]] QSize sizeHint() const override { return {0, heightForWidth(width())}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics fm = fontMetrics();
        // The first line as far as it goes, the second cut with an ellipsis.
        QString rest = m_full;
        int y = 0;
        for (int line = 0; line < 2 && !rest.isEmpty(); ++line) {
            if (line == 1) {
                p.drawText(QRect(0, y, width(), fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                           fm.elidedText(rest, Qt::ElideRight, width()));
                break;
            }
            int cut = rest.size();
            // Looks for the longest start of the text that fits, stepping back to the previous
            // space, or by one character when no space is left. If only "Geometria" fits of
            // "Geometria plana", cut goes from 15 to the space at 9 and "plana" is left for the
            // second line. A space at index 0 is not a place to cut, as it would leave an empty
            // line.
            while (cut > 0 && fm.horizontalAdvance(rest.left(cut)) > width()) {
                const int space = rest.lastIndexOf(QLatin1Char(' '), cut - 1);
                cut = space > 0 ? space : cut - 1;
            }
            // At least one character is taken even when none fits, so the first line is never
            // empty.
            if (cut <= 0)
                cut = 1;
            p.drawText(QRect(0, y, width(), fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, rest.left(cut));
            rest = rest.mid(cut).trimmed();
            y += fm.lineSpacing();
        }
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        const QFontMetrics fm = fontMetrics();
        // The height follows from the width alone, so the further resize this call causes arrives
        // at the same height and settles.
        setFixedHeight(fm.horizontalAdvance(m_full) > width() ? 2 * fm.lineSpacing() : fm.lineSpacing());
    }

private:
    QString m_full;
};

} // namespace

// The grip of one row. Qt keeps sending mouse moves to the widget that was pressed, so the drag
// goes on after the pointer leaves the grip. Positions are passed in global coordinates because
// the grip and the list have different origins.
class PlanningReorderHandle : public QWidget {
public:
    PlanningReorderHandle(PlanningReorderList *list, PlanningReorderRowView *row) : m_list(list), m_row(row)
    {
        setFixedSize(int(kGripSize) + ui::space::GapSmall * 2, int(kGripSize) + ui::space::GapSmall * 2);
        setCursor(Qt::OpenHandCursor);
        ui::setAccessibleRole(this, QAccessible::Grip);
        setAccessibleName(QStringLiteral("Arrastar"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(ui::iconFont(kGripSize));
        p.setPen(planning::MutedText.color());
        p.drawText(rect(), Qt::AlignCenter, QString::fromUcs4(&kGlyphGrip, 1));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && m_list)
            m_list->beginDrag(m_row, event->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (m_list)
            m_list->dragTo(event->globalPosition().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && m_list)
            m_list->endDrag(event->globalPosition().toPoint());
    }

private:
    QPointer<PlanningReorderList> m_list;
    // A plain pointer is enough: the grip is a child of this row and is deleted with it.
    PlanningReorderRowView *m_row;
};

// One row's card. The number stays empty until the list calls setPosition, since a row does not
// know its own place.
class PlanningReorderRowView : public QWidget {
public:
    PlanningReorderRowView(PlanningReorderList *list, const PlanningReorderRow &row) : id(row.id)
    {
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(ui::space::PaddingControl, ui::space::GapSmall, ui::space::GapTight, ui::space::GapSmall);
        line->setSpacing(ui::space::Gap);
        number = planning::label(QString(), planning::text::Body, planning::DefaultAccent.color(), ui::FontWeight::Bold);
        number->setWordWrap(false);
        number->setFixedWidth(kNumberWidth);
        line->addWidget(number, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(ui::space::GapText);
        texts->addWidget(new TwoLineLabel(row.label));
        if (row.detail)
            texts->addWidget(planning::label(*row.detail, planning::text::Hint, planning::MutedText.color()));
        line->addLayout(texts, 1);
        grip = new PlanningReorderHandle(list, this);
        line->addWidget(grip, 0, Qt::AlignVCenter);
        setAccessibleName(row.label);
    }
    // index counts from 0 and the shown number from 1: index 0 shows "1".
    void setPosition(int index, const QColor &accent)
    {
        number->setText(QString::number(index + 1));
        planning::setLabelColor(number, accent);
    }

    QString id;
    QLabel *number = nullptr;
    PlanningReorderHandle *grip = nullptr;
    // Set by the list during a drag; it only affects painting, so a change needs an update() after
    // it.
    bool lifted = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (lifted) {
            p.setPen(Qt::NoPen);
            p.setBrush(ui::color::Shadow.withAlpha(0.35).color());
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 3, -1, 0), ui::radius::Card, ui::radius::Card);
        }
        p.setPen(QPen(lifted ? planning::ControlOutline.color() : planning::ControlFill.color(), 1));
        p.setBrush(lifted ? planning::ControlFill.color() : ui::color::PageBackground.color());
        // A lifted card ends 3 pixels higher than an idle one, which leaves the shadow visible
        // below it. The half-pixel inset puts the 1-pixel outline on whole pixels.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, lifted ? -3.5 : -0.5), ui::radius::Card, ui::radius::Card);
    }
};

PlanningReorderList::PlanningReorderList(QWidget *parent) : QWidget(parent), m_accent(planning::DefaultAccent.color())
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kReorderRowGap);
}

// Takes each known view out of m_byId, so what remains there afterwards belongs to rows that are
// gone and is deleted. Ids must be unique within rows, because the map holds one view per id. If
// the dragged row is deleted here, m_dragged becomes null and the rest of that drag does nothing.
void PlanningReorderList::setRows(const QList<PlanningReorderRow> &rows)
{
    QHash<QString, QPointer<PlanningReorderRowView>> kept;
    m_order.clear();
    for (const PlanningReorderRow &row : rows) {
        QPointer<PlanningReorderRowView> view = m_byId.take(row.id);
        // The view starts without a parent; relayout's addWidget makes it a child of the list.
        if (!view)
            view = new PlanningReorderRowView(this, row);
        kept.insert(row.id, view);
        m_order.append(view);
    }
    for (const QPointer<PlanningReorderRowView> &gone : std::as_const(m_byId))
        delete gone.data();
    m_byId = kept;
    relayout();
}

void PlanningReorderList::relayout()
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    // Deleting a layout item leaves its widget alone, so the rows survive and are added again in
    // the new order.
    while (column->count() > 0)
        delete column->takeAt(0);
    for (int i = 0; i < m_order.size(); ++i) {
        column->addWidget(m_order[i]);
        m_order[i]->setPosition(i, m_accent);
        m_order[i]->grip->setEnabled(m_handlesEnabled);
    }
    // The rows take their new places at once: a drag that follows reads them.
    column->activate();
}

void PlanningReorderList::setAccent(const QColor &accent)
{
    m_accent = accent;
    // setPosition carries the accent to the numbers, so a new colour goes through relayout.
    relayout();
}

void PlanningReorderList::setHandlesEnabled(bool enabled)
{
    // Kept as well as applied, so that relayout gives rows added later the same state.
    m_handlesEnabled = enabled;
    for (const auto &row : std::as_const(m_order))
        row->grip->setEnabled(enabled);
}

QStringList PlanningReorderList::ids() const
{
    QStringList out;
    for (const auto &row : m_order)
        out << row->id;
    return out;
}

QWidget *PlanningReorderList::handle(int index) const
{
    return index >= 0 && index < m_order.size() ? m_order[index]->grip : nullptr;
}

QWidget *PlanningReorderList::row(int index) const
{
    return index >= 0 && index < m_order.size() ? m_order[index].data() : nullptr;
}

// Counts the rows whose centre lies above the pointer, giving 0 to the number of rows. The lifted
// row counts too, as it keeps its place in the layout. With centres at 20, 70 and 120 and the
// pointer at 80 the slot is 2; for row 0 that means index 1 once it has been taken out.
int PlanningReorderList::slotAt(const QPoint &globalPos) const
{
    const int y = mapFromGlobal(globalPos).y();
    int slot = 0;
    for (const auto &row : m_order)
        if (row->geometry().center().y() < y)
            ++slot;
    return slot;
}

void PlanningReorderList::beginDrag(PlanningReorderRowView *row, const QPoint &globalPos)
{
    if (!m_handlesEnabled || !row)
        return;
    m_dragged = row;
    row->lifted = true;
    row->raise();
    row->update();
    m_slot = slotAt(globalPos);
    update();
}

void PlanningReorderList::dragTo(const QPoint &globalPos)
{
    if (!m_dragged)
        return;
    m_slot = slotAt(globalPos);
    update();
}

void PlanningReorderList::endDrag(const QPoint &globalPos)
{
    if (!m_dragged)
        return;
    // Looked up at the release, not at the press, because setRows may have changed the order
    // during the drag; -1 means the row is no longer listed.
    const int from = int(m_order.indexOf(m_dragged));
    const int to = slotAt(globalPos);
    m_dragged->lifted = false;
    m_dragged->update();
    m_dragged = nullptr;
    m_slot = -1;
    update();
    // Called last, with the drag state already cleared, so the owner can call setRows from it. A
    // row dropped where it was is reported too, with to equal to from or from + 1.
    if (from >= 0 && onMove)
        onMove(from, to);
}

void PlanningReorderList::paintEvent(QPaintEvent *)
{
    if (!m_dragged || m_slot < 0)
        return;
    // The gap line where the lifted row would land.
    int y = 0;
    // The slot can equal the number of rows, where no row exists to measure from; the line is then
    // placed from the bottom of the last one.
    if (m_slot < m_order.size())
        y = m_order[m_slot]->geometry().top() - kReorderRowGap / 2;
    else if (!m_order.isEmpty())
        y = m_order.last()->geometry().bottom() + kReorderRowGap / 2;
    QPainter p(this);
    p.setPen(QPen(m_accent, kGapLine));
    p.drawLine(QPointF(ui::space::GapSmall, y), QPointF(width() - ui::space::GapSmall, y));
}

} // namespace kelvra

#include "moc_planning_reorder_list.cpp"
