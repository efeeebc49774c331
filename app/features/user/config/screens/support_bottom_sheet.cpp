/*
 * Offers a support form as a desktop dialog or a bottom sheet and turns what was entered into a
 * mailto link. present() picks the kind by DesktopDialog::applies() and waits until it closes.
 * Inside the form the choice lives in m_subject and the text in m_message; send() checks both,
 * builds the link with the static mail functions, opens it and closes the form. No mail leaves
 * from here: the link only hands a draft to the mail app.
 */
#include "features/user/config/screens/support_bottom_sheet.h"

#include "core/app/contact_addresses.h"
#include "core/utils/open_url.h"
#include "core/widgets/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "features/user/config/controllers/config_controller.h"
#include "features/user/config/widgets/config_glyphs.h"
#include "kelvra/build_config.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/tokens.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kSupportTitlePx = 18;
constexpr int kSupportTextPx = 12;
constexpr int kSupportLabelPx = 13;
constexpr int kSupportFooterPx = 11;
constexpr double kSupportDialogFooterPx = 11.5;
constexpr int kSupportChipPx = 13;
constexpr int kSupportBadge = 40;
constexpr int kSupportButtonHeight = 48;
constexpr int kSupportIconPx = 20;
// Message box heights in lines of text; the constructor turns them into pixels with the font's
// line spacing. The sheet keeps one height, while the dialog may range between its two limits.
constexpr int kSheetLines = 4;
constexpr int kDialogMinLines = 7;
constexpr int kDialogMaxLines = 12;
constexpr qreal kSupportHandleW = 36, kSupportHandleH = 4;
constexpr double kHandleAlpha = 0.3;
constexpr double kBadgeWash = 0.10;
constexpr double kChipWash = 0.22;

// Makes the form's wrapping labels. The colour goes in through the palette rather than a style
// sheet, and the label has no parent until a layout or the dialog takes it.
QLabel *supportLabel(const QString &text, qreal px, ui::FontWeight weight, const QColor &colour)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setFont(ui::font(ui::TextStyle{.px = px, .weight = weight}));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// Starts hidden, so a field without an error leaves no gap in the layout.
QLabel *errorLabel()
{
    QLabel *label = supportLabel({}, kSupportTextPx, ui::FontWeight::Regular, ui::color::Danger);
    label->hide();
    return label;
}

// An empty text clears and hides the label, so send() can call this for both fields on each try
// without tracking which one showed an error before.
void showError(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

// Gives the style of one subject chip. The fill is written with its alpha because the chosen chip
// is a wash of the accent at 0.22; name() without HexArgb would drop the alpha and paint it solid.
QString chipSheet(bool chosen)
{
    const QColor border = chosen ? ui::color::Accent.color() : ui::color::Outline.color();
    const QColor fill = chosen ? QColor(ui::color::Accent.withAlpha(kChipWash)) : ui::color::Hairline.color();
    const QColor ink = chosen ? ui::color::TextPrimary.color() : ui::color::TextBody.color();
    return QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 16px; padding: 6px 14px; color: %3; }")
        .arg(fill.name(QColor::HexArgb), border.name(), ink.name());
}

// The primary button is filled, 48 pixels high at least and carries the send icon; the other is
// outlined and 8 pixels lower, so 40.
QPushButton *actionButton(const QString &label, bool primary)
{
    auto *button = new QPushButton(label);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(ui::font(ui::TextStyle{.px = 14, .weight = ui::FontWeight::SemiBold}));
    button->setMinimumHeight(primary ? kSupportButtonHeight : kSupportButtonHeight - 8);
    button->setStyleSheet(primary ? QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 12px; "
                                                   "padding: 0 20px; } QPushButton:hover { background: %2; }")
                                        .arg(ui::color::Accent.color().name(), ui::color::AccentLight.color().name())
                                  : QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2; "
                                                   "border-radius: 12px; padding: 0 18px; }")
                                        .arg(ui::color::TextBody.color().name(), ui::color::Outline.color().name()));
    if (primary)
        button->setIcon(ui::IconGlyph{config_glyph::Send, 18, ui::color::TextPrimary}.icon());
    return button;
}

// The purple square with the support icon.
class SupportBadge : public QWidget {
public:
    SupportBadge() { setFixedSize(kSupportBadge, kSupportBadge); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(ui::color::Accent.withAlpha(kBadgeWash)));
        p.drawRoundedRect(QRectF(rect()), ui::radius::Card, ui::radius::Card);
        ui::IconGlyph{config_glyph::Headphones, kSupportIconPx, ui::color::Accent}.paint(p, QRectF(rect()));
    }
};

// Encodes text for the query part of a link, leaving unreserved characters and the listed marks as
// they are: "Bug / Erro" becomes "Bug%20%2F%20Erro". Accented letters turn into the percent codes
// of their UTF-8 bytes, so the result is plain ASCII and fromLatin1() loses nothing.
QString encodeComponent(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!~*'()"));
}

} // namespace

// The position in this list is the index the chips and the drop-down pass to chooseSubject(), so
// all of them must be filled from here and in this order.
QStringList SupportBottomSheet::subjects()
{
    return {QStringLiteral("Bug / Erro"), QStringLiteral("Sugestão"), QStringLiteral("Dúvida"), QStringLiteral("Conta / Login"),
            QStringLiteral("Outro")};
}

// "Dúvida" gives "[Kelvra] Dúvida", and no subject gives "[Kelvra] Contato". send() calls this
// only with a subject set.
QString SupportBottomSheet::mailSubject(const std::optional<QString> &subject)
{
    return QStringLiteral("[Kelvra] ") + subject.value_or(QStringLiteral("Contato"));
}

// Puts the trimmed message first, then a blank line, a rule and one line for each detail about the
// app and the user. A missing value and an empty one are treated alike and both read
// "desconhecido". The message "  Oi " with no user thus starts with "Oi", and its User ID line
// ends in "desconhecido".
QString SupportBottomSheet::mailBody(const QString &message, const std::optional<QString> &userId,
                                     const std::optional<QString> &email)
{
    const QString unknown = QStringLiteral("desconhecido");
    QStringList lines{message.trimmed(),
                      QString(),
                      QStringLiteral("---"),
                      QStringLiteral("App: Kelvra v%1+%2").arg(QLatin1String(build::kVersionName), QLatin1String(build::kVersionCode)),
                      QStringLiteral("Plataforma: windows"),
                      QStringLiteral("Web: false"),
                      QStringLiteral("User ID: ") + (userId && !userId->isEmpty() ? *userId : unknown),
                      QStringLiteral("E-mail: ") + (email && !email->isEmpty() ? *email : unknown)};
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Subject and body are encoded, so an & or a line break typed in the message stays part of the
// body instead of starting a new field or cutting the link. The address goes in as given.
QString SupportBottomSheet::mailLink(const QString &address, const QString &subject, const QString &body)
{
    return QStringLiteral("mailto:") + address + QStringLiteral("?subject=") + encodeComponent(subject) + QStringLiteral("&body=")
           + encodeComponent(body);
}

// The controller comes as a guarded pointer because the form may still be open when its owner is
// gone; send() tests it. The context is used only up to the first suspension, so it need not live
// as long as the form.
QCoro::Task<> SupportBottomSheet::present(QWidget *context, QPointer<ConfigController> controller)
{
    if (!context)
        co_return;
    if (DesktopDialog::applies(context)) {
        std::function<QWidget *()> builder = [controller]() -> QWidget * {
            auto *form = new SupportBottomSheet(true, controller);
            DesktopDialogOptions options;
            options.icon = config_glyph::Headphones;
            options.accent = ui::color::Accent.color();
            options.title = QStringLiteral("Contatar suporte");
            options.subtitle = QStringLiteral("Nos conte o que aconteceu");
            options.body = form;
            // The form makes both buttons and keeps their click handlers, but in dialog mode
            // leaves them out of its own column so they can stand in the dialog's action row.
            options.actions = {form->cancelButton(), form->sendButton()};
            options.footerLeading = supportLabel(QStringLiteral("Será enviado para ") + supportEmailAddress(), kSupportDialogFooterPx,
                                                 ui::FontWeight::Regular, ui::color::TextMuted);
            options.maxWidth = kDialogMaxWidth;
            options.bodyPadding = QMargins(24, 20, 24, 24);
            return new DesktopDialog(options);
        };
        (void)co_await DesktopDialog::show(context, std::move(builder), true);
        co_return;
    }
    ui::SheetOptions options;
    options.maxWidth = kSheetMaxWidth;
    ui::SheetRoute *route = ui::SheetRoute::show(context, new SupportBottomSheet(false, controller), options);
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> result = route->result();
    (void)co_await std::move(result);
}

//  ┌──────────── ▬▬ ──────────────┐  the sheet form
//  │ [🎧] Contatar suporte          │
//  │      Nos conte o que aconteceu │
//  │ Assunto  [Selecione o assunto▾]│
//  │ Mensagem [                    ]│
//  │ [      Enviar por e-mail      ]│
//  │   Será enviado para suporte@…  │
//  └────────────────────────────────┘
SupportBottomSheet::SupportBottomSheet(bool dialog, QPointer<ConfigController> controller, QWidget *parent)
    : QWidget(parent), m_dialog(dialog), m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("SupportBottomSheet"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(ui::space::GapSmall);
    // The dialog gets its icon, titles and padding from the options in present(); the sheet has to
    // build its header here.
    if (dialog) {
        column->setContentsMargins(0, 0, 0, 0);
    } else {
        setMaximumWidth(kSheetMaxWidth);
        column->setContentsMargins(ui::space::PaddingPanel, ui::space::Px28, ui::space::PaddingPanel, ui::space::PaddingPanel);
        auto *header = new QHBoxLayout;
        header->setSpacing(ui::space::Gap);
        header->addWidget(new SupportBadge, 0, Qt::AlignTop);
        auto *titles = new QVBoxLayout;
        titles->setSpacing(ui::space::Px2);
        titles->addWidget(supportLabel(QStringLiteral("Contatar suporte"), kSupportTitlePx, ui::FontWeight::Bold, ui::color::TextPrimary));
        titles->addWidget(supportLabel(QStringLiteral("Nos conte o que aconteceu"), kSupportTextPx, ui::FontWeight::Regular,
                                       ui::color::TextMuted));
        header->addLayout(titles, 1);
        column->addLayout(header);
        column->addSpacing(ui::space::GapLarge);
    }

    column->addWidget(supportLabel(QStringLiteral("Assunto"), kSupportLabelPx, ui::FontWeight::SemiBold, ui::color::TextBody));
    // Only one of the two choosers is made: chips for the dialog, a drop-down for the sheet.
    // chooseSubject() handles both.
    if (dialog) {
        auto *chips = new QWidget;
        auto *flow = new ui::FlowLayout(ui::space::GapSmall, chips);
        flow->setContentsMargins(0, 0, 0, 0);
        const QStringList names = subjects();
        for (int i = 0; i < names.size(); ++i) {
            auto *chip = new QPushButton(names.at(i));
            chip->setCursor(Qt::PointingHandCursor);
            chip->setFont(ui::font(ui::TextStyle{.px = kSupportChipPx, .weight = ui::FontWeight::SemiBold}));
            chip->setStyleSheet(chipSheet(false));
            // The index is captured by value, so each chip keeps its own place in subjects().
            connect(chip, &QPushButton::clicked, this, [this, i] { chooseSubject(i); });
            flow->addWidget(chip);
            m_chips << chip;
        }
        column->addWidget(chips);
    } else {
        m_subjectList = new QComboBox;
        m_subjectList->setPlaceholderText(QStringLiteral("Selecione o assunto"));
        m_subjectList->addItems(subjects());
        // Starts with no choice: at -1 the box shows its placeholder, and m_subject stays unset
        // until an item is picked.
        m_subjectList->setCurrentIndex(-1);
        m_subjectList->setMinimumHeight(44);
        m_subjectList->setFont(ui::font(ui::TextStyle{.px = 14}));
        m_subjectList->setStyleSheet(QStringLiteral("QComboBox { background: %1; color: white; border: 1px solid %2; border-radius: 12px; "
                                                    "padding: 0 12px; } QComboBox::drop-down { border: none; width: 24px; }"
                                                    "QComboBox QAbstractItemView { background: %3; color: white; }")
                                         .arg(ui::color::Hairline.color().name(), ui::color::Outline.color().name(),
                                              ui::color::Surface.color().name()));
        // activated comes from a user's pick and not from setCurrentIndex(), so chooseSubject()
        // can move the list without being called again.
        connect(m_subjectList, &QComboBox::activated, this, &SupportBottomSheet::chooseSubject);
        column->addWidget(m_subjectList);
    }
    m_subjectError = errorLabel();
    column->addWidget(m_subjectError);

    column->addSpacing(ui::space::GapSmall);
    column->addWidget(supportLabel(QStringLiteral("Mensagem"), kSupportLabelPx, ui::FontWeight::SemiBold, ui::color::TextBody));
    m_message = new QPlainTextEdit;
    m_message->setAccessibleName(QStringLiteral("Mensagem"));
    m_message->setPlaceholderText(QStringLiteral("Descreva seu problema ou sugestão..."));
    m_message->setFont(ui::font(ui::TextStyle{.px = 14}));
    m_message->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: white; border: 1px solid %2; border-radius: 12px; "
                                            "padding: 8px; } QPlainTextEdit:focus { border: 1.5px solid %3; }")
                                 .arg(ui::color::Hairline.color().name(), ui::color::Outline.color().name(),
                                      ui::color::Accent.color().name()));
    // Read after setFont(), so it measures the font in use. With a spacing of 18 the sheet's box
    // gets 4 * 18 = 72 pixels for text and the dialog's from 7 * 18 = 126 to 12 * 18 = 216, each
    // plus the frame.
    const int line = m_message->fontMetrics().lineSpacing();
    const int frame = 2 * ui::space::Px8 + 2 * ui::space::Px4;
    if (dialog) {
        m_message->setMinimumHeight(kDialogMinLines * line + frame);
        m_message->setMaximumHeight(kDialogMaxLines * line + frame);
    } else {
        m_message->setFixedHeight(kSheetLines * line + frame);
    }
    connect(m_message, &QPlainTextEdit::textChanged, this, &SupportBottomSheet::capMessage);
    column->addWidget(m_message);
    auto *under = new QHBoxLayout;
    m_messageError = errorLabel();
    under->addWidget(m_messageError, 1);
    m_counter = supportLabel(QStringLiteral("0/%1").arg(kMaxMessage), kSupportFooterPx, ui::FontWeight::Regular, ui::color::TextMuted);
    // Keeps the count on one line; the error label beside it has the stretch and wraps in the
    // width that is left.
    m_counter->setWordWrap(false);
    under->addWidget(m_counter, 0, Qt::AlignRight | Qt::AlignTop);
    column->addLayout(under);

    m_send = actionButton(QStringLiteral("Enviar por e-mail"), true);
    connect(m_send, &QPushButton::clicked, this, &SupportBottomSheet::send);
    m_cancel = actionButton(QStringLiteral("Cancelar"), false);
    connect(m_cancel, &QPushButton::clicked, this, &SupportBottomSheet::closeSelf);
    // In the dialog, the buttons and the address line are placed through the options in present()
    // instead.
    if (!dialog) {
        m_cancel->hide();
        column->addSpacing(ui::space::GapSmall);
        column->addWidget(m_send);
        QLabel *footer = supportLabel(QStringLiteral("Será enviado para ") + supportEmailAddress(), kSupportFooterPx,
                                      ui::FontWeight::Regular, ui::color::TextMuted);
        footer->setAlignment(Qt::AlignHCenter);
        column->addWidget(footer);
    }
}

// Records the subject and brings the chooser in line with it. An index outside the list, such as
// -1, is ignored and leaves the earlier choice standing.
void SupportBottomSheet::chooseSubject(int index)
{
    const QStringList names = subjects();
    if (index < 0 || index >= names.size())
        return;
    m_subject = names.at(index);
    // Each chip is restyled, not just the new one, which is how the chip chosen before loses its
    // colour. In the sheet there are no chips and the loop does nothing.
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setStyleSheet(chipSheet(i == index));
    // A pick made in the list itself already has this index, so nothing is set then.
    if (m_subjectList && m_subjectList->currentIndex() != index)
        m_subjectList->setCurrentIndex(index);
}

// Runs after each edit and holds the message to kMaxMessage. The cut is at the end: typing in the
// middle of a full message drops its last character and moves the cursor to the end. Lengths are
// in UTF-16 units, so one emoji may count as two.
void SupportBottomSheet::capMessage()
{
    QString text = m_message->toPlainText();
    if (text.size() > kMaxMessage) {
        // setPlainText() would emit textChanged and enter this method again from within; the
        // signals stay blocked until the end of this block.
        const QSignalBlocker block(m_message);
        text.truncate(kMaxMessage);
        m_message->setPlainText(text);
        m_message->moveCursor(QTextCursor::End);
    }
    // The text is already cut here, so the count shown stays within the limit.
    m_counter->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kMaxMessage));
}

void SupportBottomSheet::send()
{
    const QString message = m_message->toPlainText();
    // Both fields are checked before the return below, so a form with neither filled shows both
    // errors at once, and an error that no longer applies is cleared.
    showError(m_subjectError, m_subject ? QString() : QStringLiteral("Selecione um assunto"));
    showError(m_messageError, message.trimmed().isEmpty() ? QStringLiteral("Escreva sua mensagem") : QString());
    // A message of spaces and line breaks alone counts as empty, since mailBody() would trim it to
    // nothing.
    if (!m_subject || message.trimmed().isEmpty())
        return;
    // With the controller gone both values are empty, and the mail is still built, with
    // "desconhecido" in their place.
    const std::optional<QString> userId = m_controller ? m_controller->userId() : std::nullopt;
    const std::optional<QString> email = m_controller ? m_controller->userEmail() : std::nullopt;
    const QString link = mailLink(supportEmailAddress(), mailSubject(m_subject), mailBody(message, userId, email));
    try {
        openURL(link);
    } catch (const OpenUrlError &) {
        // The toast below is all that is said: the form closes either way.
    }
    // The page beneath: the form's own window is the application's, its route goes.
    const QPointer<QWidget> beneath(window());
    // Closing may be the end of the form, so no member is used after this call; that is why the
    // window was read before it.
    closeSelf();
    if (beneath)
        AppMessage::success(beneath, QStringLiteral("Abrindo seu app de e-mail..."));
}

// Leaves by the way the form was opened, the dialog or the sheet's route; present() is waiting for
// that to end. A sheet with no route around it stays as it is.
void SupportBottomSheet::closeSelf()
{
    if (m_dialog) {
        DesktopDialog::close(this);
        return;
    }
    if (ui::ModalRoute *route = ui::ModalRoute::of(this))
        route->close();
}

void SupportBottomSheet::paintEvent(QPaintEvent *)
{
    // The dialog supplies the surface behind the form, so only the sheet paints one.
    if (m_dialog)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal r = ui::space::Px20;
    // The shape reaches one radius below the widget, so its lower corners fall outside and only
    // the top ones look round: with a radius of 20, a sheet 400 high gets a shape 420 high.
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, r), r, r);
    p.fillPath(path, ui::color::Surface.color());
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withAlpha(ui::color::TextMuted, kHandleAlpha));
    // Centres the handle, so in a sheet 400 wide it starts at (400 - 36) / 2 = 182. A corner
    // radius of half its height gives it round ends.
    p.drawRoundedRect(QRectF((width() - kSupportHandleW) / 2, ui::space::Gap, kSupportHandleW, kSupportHandleH), kSupportHandleH / 2, kSupportHandleH / 2);
}

} // namespace kelvra

#include "moc_support_bottom_sheet.cpp"
