/*
 * Asks the user what to do about a damaged data file and blocks until there is an answer.
 * showDamage, showMoveFailed and showKept refill the same card and decide what the primary button
 * means; one of them has to run before waitForChoice, which shows the window and spins a nested
 * event loop. A click or a close ends up in choose, which stores the answer and emits chosen, and
 * that quits the loop. The window can be asked again, since each wait clears the previous answer.
 */
#include "host/damaged_data_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>
#include <QVBoxLayout>

namespace kelvra::host {

namespace {
// The application's dark theme, written out: the theme lives in the application library,
// which this window opens without.
constexpr char kStyle[] = R"(
QWidget#damagedData { background: #1A1A1A; }
QWidget#card { background: #242424; border: 1px solid #2E2E2E; border-radius: 16px; }
QLabel { color: #FFFFFF; background: transparent; }
QLabel#title { font-size: 20px; font-weight: 600; }
QLabel#body { color: #B0B0B0; font-size: 14px; }
QLabel#path { color: #FFFFFF; font-size: 13px; background: #1A1A1A; border-radius: 8px; padding: 8px 10px; }
QLabel#note { color: #EF5350; font-size: 13px; }
QPushButton { font-size: 14px; font-weight: 600; border-radius: 12px; padding: 10px 18px; min-height: 24px; }
QPushButton#primary { background: #8B45A3; color: #FFFFFF; border: none; }
QPushButton#primary:hover { background: #AB68C4; }
QPushButton#secondary { background: transparent; color: #FFFFFF; border: 1px solid #3D3D3D; }
QPushButton#secondary:hover { border-color: #808080; }
)";

// The object name ties the label to its "#name" rule in kStyle. Plain text keeps a path or message
// holding "<" or "&" from being read as markup.
QLabel *wrappedLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

DamagedDataWindow::DamagedDataWindow()
{
    setObjectName(QStringLiteral("damagedData"));
    setWindowTitle(QStringLiteral("Kelvra"));
    // A QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // Closing it answers the question; the program's end is the caller's to decide.
    setAttribute(Qt::WA_QuitOnClose, false);
    setStyleSheet(QLatin1String(kStyle));
    resize(720, 520);
    setMinimumWidth(360);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    auto *card = new QWidget(this);
    m_card = card;
    card->setObjectName(QStringLiteral("card"));
    card->setAttribute(Qt::WA_StyledBackground);
    // Equal stretches above and below keep the card in the middle when the window is taller than
    // it.
    outer->addStretch(1);
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch(1);

    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(28, 28, 28, 24);
    column->setSpacing(14);
    m_title = wrappedLabel("title", card);
    m_body = wrappedLabel("body", card);
    m_path = wrappedLabel("path", card);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_note = wrappedLabel("note", card);
    m_note->hide();
    column->addWidget(m_title);
    column->addWidget(m_body);
    column->addWidget(m_path);
    column->addWidget(m_note);

    auto *buttons = new QBoxLayout(QBoxLayout::LeftToRight);
    m_buttons = buttons;
    buttons->setSpacing(10);
    m_secondary = new QPushButton(card);
    m_secondary->setObjectName(QStringLiteral("secondary"));
    m_primary = new QPushButton(card);
    m_primary->setObjectName(QStringLiteral("primary"));
    m_primary->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(m_secondary);
    buttons->addWidget(m_primary);
    column->addSpacing(6);
    column->addLayout(buttons);
    // m_primaryChoice is read at the click, not captured here, because the same button stands for
    // keepAside or carryOn depending on the state shown.
    connect(m_primary, &QPushButton::clicked, this, [this] { choose(m_primaryChoice); });
    connect(m_secondary, &QPushButton::clicked, this, [this] { choose(Choice::tryAgain); });
}

// Has to run again after every change of text or of the note's visibility, because the card's size
// is fixed and does not follow its contents. The 32 is the outer layout's two 16 px margins: a 720
// px window gives min(560, 688) = 560 and a row of buttons, a 360 px one gives 328 and a column.
void DamagedDataWindow::fitCard()
{
    // A card of at most 560 px, its wrapped texts at their full height; on a narrow window
    // the buttons go one under the other, the main one first.
    const int width = std::min(560, this->width() - 32);
    const bool narrow = width < 500;
    // The primary button was added last, so BottomToTop is what puts it on top.
    m_buttons->setDirection(narrow ? QBoxLayout::BottomToTop : QBoxLayout::LeftToRight);
    m_card->setFixedWidth(width);
    // Word-wrapped labels grow taller as they get narrower, so the height is asked for at exactly
    // the width just set.
    m_card->setFixedHeight(m_card->layout()->totalHeightForWidth(width));
}

void DamagedDataWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitCard();
}

// Sets every widget the other states change, so it can follow any of them. The note's text is
// always filled in, but it shows only when stillDamaged is true.
void DamagedDataWindow::showDamage(const QString &dataFile, bool stillDamaged)
{
    m_title->setText(QStringLiteral("Seus dados neste computador estão danificados"));
    m_body->setText(QStringLiteral(
        "O arquivo em que o Kelvra guarda seus dados não pôde ser lido: ele foi cortado, "
        "sobrescrito ou tem partes danificadas. Nada foi apagado.\n\n"
        "Você pode guardar esse arquivo à parte e começar com dados novos (ele fica na mesma "
        "pasta, com \".damaged-\" e a data no nome), ou tentar de novo."));
    m_path->setText(QDir::toNativeSeparators(dataFile));
    m_note->setText(QStringLiteral("O arquivo continua danificado."));
    m_note->setVisible(stillDamaged);
    m_primary->setText(QStringLiteral("Guardar à parte e começar de novo"));
    m_primaryChoice = Choice::keepAside;
    m_secondary->setText(QStringLiteral("Tentar de novo"));
    m_secondary->show();
    fitCard();
}

// Builds on showDamage to get the same question and buttons back, then swaps the note. The second
// fitCard makes room for the note, which was hidden when showDamage measured the card.
void DamagedDataWindow::showMoveFailed(const QString &dataFile)
{
    showDamage(dataFile, false);
    m_note->setText(QStringLiteral("Não foi possível mover o arquivo: verifique se a pasta permite gravar e tente de novo."));
    m_note->show();
    fitCard();
}

// Leaves a single way on: the secondary button goes, and the primary one now answers carryOn.
void DamagedDataWindow::showKept(const QString &keptPath)
{
    m_title->setText(QStringLiteral("Arquivo guardado à parte"));
    m_body->setText(QStringLiteral("O arquivo danificado foi guardado em:"));
    m_path->setText(QDir::toNativeSeparators(keptPath));
    m_note->hide();
    m_primary->setText(QStringLiteral("Continuar com dados novos"));
    m_primaryChoice = Choice::carryOn;
    m_secondary->hide();
    fitCard();
}

QString DamagedDataWindow::text() const
{
    QStringList parts{m_title->text(), m_body->text(), m_path->text()};
    // isHidden looks at the note's own flag, so the text is right even before the window is shown;
    // isVisible would be false until then.
    if (!m_note->isHidden())
        parts.append(m_note->text());
    return parts.join(QLatin1Char('\n'));
}

DamagedDataWindow::Choice DamagedDataWindow::waitForChoice()
{
    // Clears the last answer, which would otherwise make this wait return at once and keep
    // closeEvent from reporting a close.
    m_choice = Choice::none;
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    connect(this, &DamagedDataWindow::chosen, &loop, &QEventLoop::quit);
    Q_EMIT asked();
    // A slot on asked() may answer straight away. chosen has then already fired, and a quit sent
    // before exec() has no effect, so entering the loop would wait for an answer that was already
    // given.
    if (m_choice == Choice::none)
        (void)loop.exec();
    return m_choice;
}

void DamagedDataWindow::choose(Choice choice)
{
    // Stored before the signal, so m_choice is in place for whatever chosen sets off.
    m_choice = choice;
    Q_EMIT chosen(choice);
}

void DamagedDataWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    // A close after a button press must not replace the answer already given.
    if (m_choice == Choice::none)
        choose(Choice::closed);
}

} // namespace kelvra::host

#include "moc_damaged_data_window.cpp"
