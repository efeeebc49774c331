/*
 * Builds one selectable olympiad tile and keeps its three signs of selection in step. The
 * constructor stacks the plate and mark, the short name and a two-line name view inside one
 * content widget, then hands that widget to the layout of the surface it derives from. A tap
 * changes nothing here: the page listens to the surface, asks the controller, and later calls
 * setMarked with the result.
 */
#include "features/user/onboarding/steps/olympiad_card.h"

#include "core/widgets/elided_label.h"
#include "features/user/onboarding/steps/olympiad_ui.h"
#include "features/user/onboarding/widgets/icon_plate.h"
#include "core/widgets/select_mark.h"
#include "platform/ui/text_block.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kOlympiadRadius = ui::radius::Px16;
constexpr int kOlympiadInset = ui::space::Px14;
constexpr qreal kOlympiadPlate = 38;
constexpr qreal kOlympiadMark = 20;
constexpr ui::TextStyle kOlympiadShort{16, ui::FontWeight::ExtraBold};
constexpr ui::TextStyle kOlympiadName{11, ui::FontWeight::Regular, 0, 1.3};

// The full name in up to two lines, cut with an ellipsis.
class OlympiadNameView : public QWidget {
public:
    explicit OlympiadNameView(const QString &name) : m_text(name, kOlympiadName)
    {
        m_text.setMaxLines(2);
        // Ignoring the width hint keeps a long name from widening the card; the view takes the
        // width it is given and wraps or cuts the text to it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Laid out at practically unlimited width the name takes one line, so doubling that height
        // reserves the same foot on each card, whether its name needs one line or two.
        setFixedHeight(int(std::ceil(m_text.layout(QWIDGETSIZE_MAX) * 2))); // room for two lines
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The constructor measured at unlimited width, so the text must be laid out again at the
        // real width before it is painted.
        m_text.layout(width());
        m_text.paint(p, QPointF(0, 0), ui::color::TextMuted);
    }

private:
    ui::TextBlock m_text;
};
} // namespace

OlympiadCard::OlympiadCard(const Olympiad &olympiad, QWidget *parent)
    : ChoiceSurface(nullptr, QMargins(kOlympiadInset, kOlympiadInset, kOlympiadInset, kOlympiadInset), kOlympiadRadius,
                    olympiadAreaColor(olympiad), parent),
      m_olympiad(olympiad), m_plate(new IconPlate(olympiadIcon(olympiad), olympiadAreaColor(olympiad), kOlympiadPlate)),
      m_mark(new SelectMark(false, true, kOlympiadMark))
{
    setAccessibleLabel(olympiad.name);
    auto *content = new QWidget;
    // Clicks pass through the content and its children to the surface below, which is what reports
    // the tap.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Px2);
    auto *top = new QHBoxLayout;
    top->addWidget(m_plate);
    top->addStretch(1);
    top->addWidget(m_mark, 0, Qt::AlignTop);
    // The plate and mark were made without a parent; joining this column, which is already
    // installed on content, is what gives them one.
    column->addLayout(top);
    column->addStretch(1);
    auto *shortName = new ElidedLabel(olympiad.shortName);
    shortName->setFont(ui::font(kOlympiadShort));
    QPalette pal = shortName->palette();
    pal.setColor(QPalette::WindowText, ui::color::TextPrimary);
    pal.setColor(QPalette::ButtonText, ui::color::TextPrimary); // what a label inside a button reads
    shortName->setPalette(pal);
    column->addWidget(shortName);
    column->addWidget(new OlympiadNameView(olympiad.name));
    layout()->addWidget(content);
}

void OlympiadCard::setMarked(bool marked)
{
    setSelected(marked);
    m_plate->setActive(marked);
    m_mark->setSelected(marked);
}

} // namespace kelvra

#include "moc_olympiad_card.cpp"
