/*
 * Offers date and time pickers as coroutines that show a card in a dialog and resume when it
 * closes. Each picker builds its body and an answer function, pickerCard puts them above the two
 * buttons, and showPicker waits for the route's result. Closing carries a QVariant back: a valid
 * one becomes the chosen value, an invalid one an empty optional. Times travel as minutes since
 * midnight. The answer functions hold guarded pointers to the input widgets and give an invalid
 * QVariant when those are gone.
 */
#include "core/widgets/planning/planning_pickers.h"

#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_style.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/modal_route.h"

#include <QCalendarWidget>
#include <QDial>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {

constexpr int kPickerWidth = 360;
constexpr int kTypingWidth = 600;
constexpr int kMinuteStep = 5;

// The rounded card every picker sits on.
class PickerCard : public QWidget {
public:
    PickerCard() { setAttribute(Qt::WA_StyledBackground, false); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(planning::ControlOutline.color(), 1));
        p.setBrush(planning::SheetSurface.color());
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Dialog, ui::radius::Dialog);
    }
};

// A card with the help text, the picker's body and "Cancelar" and "OK"; OK closes the
// route with what answer() gives.
QWidget *pickerCard(const QString &help, QWidget *body, std::function<QVariant()> answer)
{
    auto *card = new PickerCard;
    card->setMaximumWidth(kPickerWidth);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(ui::space::PaddingPanel, ui::space::GapSection, ui::space::PaddingPanel, ui::space::PaddingPanel);
    column->setSpacing(ui::space::GapLarge);
    if (!help.isEmpty())
        column->addWidget(planning::label(help, planning::text::Section, planning::SecondaryText.color(), ui::FontWeight::SemiBold));
    column->addWidget(body);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(ui::space::Gap);
    auto *cancel = new PlanningMainButton(QStringLiteral("Cancelar"), 0);
    cancel->setOutlined(true);
    auto *ok = new PlanningMainButton(QStringLiteral("OK"), 0);
    // Closes without a value, which the pickers report as no choice.
    cancel->onPressed = [card] { closePlanningSheet(card); };
    // answer() runs at the press, so it reads the widgets as the user left them, before the route
    // closes.
    ok->onPressed = [card, answer = std::move(answer)] { closePlanningSheet(card, answer()); };
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    return card;
}

QCoro::Task<QVariant> showPicker(QWidget *context, QWidget *card)
{
    ui::DialogOptions options;
    options.maxWidth = kPickerWidth;
    ui::DialogRoute *route = ui::DialogRoute::show(context, card, options);
    QCoro::Task<QVariant> result = route->result();
    co_return co_await std::move(result);
}

QString pickerTwoDigits(int n)
{
    // Pads to two digits, so 7 becomes "07".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

class DesktopPickerService : public PickerService {
public:
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *context, PlanningDateRequest request) override
    {
        // Without a context there is nothing to show the dialog over, so the request ends as if
        // cancelled.
        if (!context)
            co_return std::nullopt;
        auto *calendar = new QCalendarWidget;
        calendar->setDateRange(request.first, request.last);
        // The requested date may be missing or out of range, so it is first brought within the
        // limits.
        calendar->setSelectedDate(planningDateInRange(request));
        calendar->setGridVisible(false);
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QPointer<QCalendarWidget> held(calendar);
        QWidget *card = pickerCard(request.helpText, calendar, [held] { return held ? QVariant(held->selectedDate()) : QVariant(); });
        // Activating a day, by double click or Enter, answers at once without OK. With the card as
        // context object, the connection ends when the card is destroyed.
        QObject::connect(calendar, &QCalendarWidget::activated, card, [card](QDate date) { closePlanningSheet(card, date); });
        const QVariant answer = co_await showPicker(context, card);
        // Checks the date as well as the variant, so the caller never receives an invalid QDate.
        if (!answer.isValid() || !answer.toDate().isValid())
            co_return std::nullopt;
        co_return answer.toDate();
    }

    QCoro::Task<std::optional<int>> pickTime(QWidget *context, PlanningTimeRequest request) override
    {
        if (!context)
            co_return std::nullopt;
        // Keeps the start within one day, so the hour and minute split from it form a valid time:
        // 1500 becomes 1439, which is 23:59.
        const int initial = std::clamp(request.initialMinute, 0, 24 * 60 - 1);
        const QWidget *window = context->window();
        QWidget *body = nullptr;
        std::function<QVariant()> answer;
        // The window's width decides the form: from 600 px a field to type in, below that two
        // dials. Both answer in minutes since midnight.
        if ((window ? window->width() : context->width()) >= kTypingWidth) {
            auto *edit = new QTimeEdit(QTime(initial / 60, initial % 60));
            edit->setDisplayFormat(QStringLiteral("HH:mm"));
            edit->setFont(ui::font(ui::TextStyle{28, ui::FontWeight::SemiBold}));
            edit->setAlignment(Qt::AlignCenter);
            QPointer<QTimeEdit> held(edit);
            // 14:30 gives 14 * 60 + 30 = 870.
            answer = [held] { return held ? QVariant(held->time().hour() * 60 + held->time().minute()) : QVariant(); };
            body = edit;
        } else {
            body = new QWidget;
            auto *column = new QVBoxLayout(body);
            auto *shown = planning::label(QString(), 32, ui::color::TextPrimary.color(), ui::FontWeight::SemiBold);
            shown->setAlignment(Qt::AlignCenter);
            auto *dials = new QHBoxLayout;
            auto *hours = new QDial;
            hours->setRange(0, 23);
            hours->setWrapping(true);
            hours->setValue(initial / 60);
            auto *minutes = new QDial;
            // The dial counts steps of five minutes, 0 to 11, so its value must be multiplied by
            // kMinuteStep wherever it is read.
            minutes->setRange(0, 60 / kMinuteStep - 1);
            minutes->setWrapping(true);
            // Integer division rounds down to a step: a start at 14:38 gives 38 / 5 = 7 and shows
            // 14:35.
            minutes->setValue((initial % 60) / kMinuteStep);
            dials->addWidget(hours);
            dials->addWidget(minutes);
            column->addWidget(shown);
            column->addLayout(dials);
            QPointer<QDial> h(hours);
            QPointer<QDial> m(minutes);
            auto show = [shown, h, m] {
                if (h && m)
                    shown->setText(pickerTwoDigits(h->value()) + QLatin1Char(':') + pickerTwoDigits(m->value() * kMinuteStep));
            };
            QObject::connect(hours, &QDial::valueChanged, shown, show);
            QObject::connect(minutes, &QDial::valueChanged, shown, show);
            // The dials got their values before the connections were made, so the label needs this
            // first call to show the start time.
            show();
            answer = [h, m] { return h && m ? QVariant(h->value() * 60 + m->value() * kMinuteStep) : QVariant(); };
        }
        QWidget *card = pickerCard(request.helpText, body, std::move(answer));
        const QVariant chosen = co_await showPicker(context, card);
        // Tests validity rather than the number, because midnight is a legitimate answer of 0.
        if (!chosen.isValid())
            co_return std::nullopt;
        co_return chosen.toInt();
    }
};

} // namespace

QDate planningDateInRange(const PlanningDateRequest &request)
{
    // Starts from the initial date, or from the first allowed one if that is invalid, then applies
    // each limit that is valid. With the 10th as first and the 3rd as initial, the result is the
    // 10th. The upper limit is applied last and wins if the two cross. If neither initial nor
    // first is valid, the result is invalid too.
    QDate date = request.initial.isValid() ? request.initial : request.first;
    if (request.first.isValid() && date < request.first)
        date = request.first;
    if (request.last.isValid() && date > request.last)
        date = request.last;
    return date;
}

PickerService &PickerService::desktop()
{
    // Created on the first call and shared by all callers, who get a reference and must not delete
    // it.
    static DesktopPickerService service;
    return service;
}

} // namespace kelvra
