#pragma once
// A list source for the virtual list's tests: rows of known heights in two kinds (a box
// of a fixed height and a word-wrapped label whose height depends on the width), with
// estimates that may be off, and a ledger of what the list created, bound and unbound.

#include "platform/ui/virtual_list.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

namespace kelvra::ui::test {

// A row whose height is whatever it is told.
class FixedRow : public QWidget {
public:
    using QWidget::QWidget;
    int fixedHeight = 0;
    int row = -1;
    [[nodiscard]] QSize sizeHint() const override { return {100, fixedHeight}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromHsv((row + 1000) * 37 % 360, 90, 200));
        p.drawText(rect().adjusted(8, 0, 0, 0), Qt::AlignVCenter, QStringLiteral("Linha %1 (%2 px)").arg(row).arg(fixedHeight));
    }
};

// A row laid out by Qt: a wrapped label in a layout, so its height follows the width.
class TextRow : public QWidget {
public:
    explicit TextRow(QWidget *parent) : QWidget(parent), label(new QLabel(this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    QLabel *label;
    int row = -1;
};

class TestListSource : public VirtualListSource {
public:
    // Kind 1 rows (every seventh) hold `words` words of text; the others are boxes of the
    // given heights. Estimates are the real height times `estimateFactor` for boxes and a flat
    // guess for text.
    explicit TestListSource(std::vector<int> heights, double estimateFactor = 1.0, bool withText = true, int words = 40)
        : heights(std::move(heights)), factor(estimateFactor), withText(withText), words(words)
    {
    }

    std::vector<int> heights;
    double factor;
    bool withText;
    int words;
    int created = 0;
    int binds = 0;
    QHash<QWidget *, int> bound; // widget → row it shows now
    bool kindMismatch = false;
    int parkedKind = -1; // released rows of this kind are parked, not hidden

    [[nodiscard]] int kindOf(int row) const { return withText && row % 7 == 3 ? 1 : 0; }
    [[nodiscard]] QString textOf(int row) const
    {
        QString text = QStringLiteral("Linha %1:").arg(row);
        for (int i = 0; i < words + row % 5 * 6; ++i)
            text += QStringLiteral(" palavra");
        return text;
    }

    [[nodiscard]] int rowCount() const override { return int(heights.size()); }
    [[nodiscard]] int estimatedRowHeight(int row, int) const override
    {
        return kindOf(row) == 1 ? 60 : int(heights[std::size_t(row)] * factor);
    }
    [[nodiscard]] int rowKind(int row) const override { return kindOf(row); }
    [[nodiscard]] bool parksReleasedRows(int kind) const override { return kind == parkedKind; }
    QWidget *createRow(int row, QWidget *parent) override
    {
        ++created;
        if (kindOf(row) == 1)
            return new TextRow(parent);
        return new FixedRow(parent);
    }
    void bindRow(QWidget *widget, int row) override
    {
        ++binds;
        bound.insert(widget, row);
        if (auto *box = dynamic_cast<FixedRow *>(widget)) {
            kindMismatch |= kindOf(row) != 0;
            box->row = row;
            box->fixedHeight = heights[std::size_t(row)];
            box->updateGeometry();
        } else if (auto *text = dynamic_cast<TextRow *>(widget)) {
            kindMismatch |= kindOf(row) != 1;
            text->row = row;
            text->label->setText(textOf(row));
        }
    }
    void unbindRow(QWidget *widget, int row) override
    {
        if (bound.value(widget, -1) == row)
            bound.remove(widget);
        else
            kindMismatch = true; // unbound from a row it did not show
    }
};

// Heights from 24 to 279 px in a fixed pseudo-random order.
inline std::vector<int> mixedHeights(int count)
{
    std::vector<int> heights;
    heights.reserve(std::size_t(count));
    unsigned state = 12345;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        heights.push_back(24 + int((state >> 16) % 256));
    }
    return heights;
}

} // namespace kelvra::ui::test
