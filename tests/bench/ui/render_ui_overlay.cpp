// Draws the overlay kit over a dark page at two window sizes and writes PNGs:
//   render_ui_overlay [output folder]   (default: $TMPDIR/kelvra-ui-shots)
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "platform/ui/animation.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/tinted_svg_view.h"
#include "platform/ui/toast_presenter.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"
#include "tests/support/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cstdio>

using namespace kelvra::ui;

namespace {

// The parent owns the label, so no caller deletes it. Plain text format keeps Qt from reading
// markup in the string, and word wrap lets the height follow the width the layout gives. The
// colour goes through the palette's WindowText role, which QLabel uses for its text.
QLabel *label(const QString &text, const TextStyle &style, Rgba color, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setFont(font(style));
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color.color());
    l->setPalette(p);
    return l;
}

// A filled or outlined button, enough to make the cards look like the real ones.
class DemoButton : public QWidget {
public:
    DemoButton(const QString &text, Rgba fill, bool outlined, QWidget *parent)
        : QWidget(parent), m_text(text), m_fill(fill), m_outlined(outlined)
    {
        setMinimumHeight(46);
        // Expanding lets two buttons in a row share its width, while Fixed holds the height at the
        // 46 that sizeHint() returns.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {120, 46}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset is half of the 1.5 pen width. A stroke is centred on its path, so without it
        // the outer half would be cut off at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        if (m_outlined) {
            p.setPen(QPen(m_fill.color(), 1.5));
            p.setBrush(Qt::NoBrush);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(m_fill.color());
        }
        p.drawRoundedRect(r, radius::Card, radius::Card);
        // The name is qualified because QWidget::font() hides the kit's function inside this
        // class.
        p.setFont(kelvra::ui::font({14, FontWeight::SemiBold, 0.5}));
        p.setPen(m_outlined ? m_fill.color() : QColor(Qt::white));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    Rgba m_fill;
    bool m_outlined;
};

// A dark card: the dialog (all corners rounded, purple-tinted border) or the sheet (top
// corners only, with a drag handle).
class DemoCard : public QWidget {
public:
    DemoCard(bool sheet, QWidget *parent = nullptr) : QWidget(parent), m_sheet(sheet)
    {
        auto *col = new QVBoxLayout(this);
        // The sheet's larger top margin keeps the title clear of the drag handle, which
        // paintEvent() draws from y 12 to 16.
        col->setContentsMargins(24, sheet ? 28 : 24, 24, 24);
        col->setSpacing(12);
        auto *icon = new IconGlyphView({0xE10E, 32, color::Danger}, this);
        // The square size matters beyond the glyph: paintEvent() fits the disc to this geometry,
        // so 64 by 64 gives a circle.
        icon->setFixedSize(64, 64);
        // Only the dialog shows the icon. For the sheet it is deleted before it enters the layout,
        // and its destructor also takes it out of this widget's children.
        if (!sheet)
            col->addWidget(icon, 0, Qt::AlignHCenter);
        else
            delete icon;
        auto *title = label(sheet ? QStringLiteral("Por onde você conheceu o Kelvra?") : QStringLiteral("Sair da conta"),
                            {20, FontWeight::SemiBold, 0, 1.3}, color::TextPrimary, this);
        title->setAlignment(sheet ? Qt::AlignLeft : Qt::AlignHCenter);
        col->addWidget(title);
        auto *sub = label(sheet ? QStringLiteral("Escolha uma opção. Isso nos ajuda a chegar a mais estudantes.")
                                : QStringLiteral("Tem certeza que deseja sair? Você precisará fazer login novamente."),
                          {14, FontWeight::Regular, 0, 1.5}, color::TextBody, this);
        sub->setAlignment(sheet ? Qt::AlignLeft : Qt::AlignHCenter);
        col->addWidget(sub);
        col->addSpacing(12);
        auto *row = new QHBoxLayout();
        row->setSpacing(12);
        row->addWidget(new DemoButton(sheet ? QStringLiteral("Pular") : QStringLiteral("Cancelar"), color::Gold, true, this));
        row->addWidget(new DemoButton(sheet ? QStringLiteral("Enviar") : QStringLiteral("Sair"),
                                      sheet ? color::Accent : color::Danger, false, this));
        col->addLayout(row);
        if (!sheet)
            setMaximumWidth(500);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The sheet's rectangle runs 30 pixels past the bottom of the widget, so its lower rounded
        // corners are clipped away and the sides meet the edge straight. This holds while
        // radius::Sheet is at most 30. The dialog is inset on all four sides to keep its whole
        // border visible.
        const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, m_sheet ? 30 : -0.75);
        shape.addRoundedRect(r, m_sheet ? radius::Sheet : radius::Dialog, m_sheet ? radius::Sheet : radius::Dialog);
        p.fillPath(shape, (m_sheet ? color::PageBackground : color::Surface).color());
        p.setPen(QPen((m_sheet ? color::Outline : color::Accent.withAlpha(0.2)).color(), m_sheet ? 1 : 1.5));
        // No brush has been set yet, so this strokes the border only and leaves the fill from
        // fillPath() as it is.
        p.drawPath(shape);
        if (m_sheet) {
            p.setPen(Qt::NoPen);
            p.setBrush(color::TextMuted.withAlpha(0.3).color());
            // The handle is centred from the current width: at 390 it spans x 175 to 215.
            p.drawRoundedRect(QRectF(width() / 2.0 - 20, 12, 40, 4), radius::Handle, radius::Handle);
        }
        if (!m_sheet) {
            // the icon disc behind the glyph
            const QWidget *icon = findChild<IconGlyphView *>();
            // Qt paints children after their parent, so a disc drawn here ends up behind the
            // glyph. The geometry is read at paint time, after the layout has placed the icon.
            if (icon) {
                p.setBrush(color::Danger.withAlpha(0.15).color());
                p.drawEllipse(QRectF(icon->geometry()));
            }
        }
    }

private:
    bool m_sheet;
};

// A page standing in for a screen: a top bar with an icon button, cards of text.
QWidget *makeWindow(QSize size)
{
    // The window has no parent, so the caller owns it and must delete it, which also frees the
    // widgets built below.
    auto *window = new QWidget();
    window->setAttribute(Qt::WA_StyledBackground);
    window->setAutoFillBackground(true);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, color::PageBackground.color());
    window->setPalette(pal);
    window->resize(size);
    auto *col = new QVBoxLayout(window);
    col->setContentsMargins(20, 16, 20, 16);
    col->setSpacing(16);
    auto *bar = new QHBoxLayout();
    bar->addWidget(label(QStringLiteral("Hoje"), {22, FontWeight::ExtraBold, -0.3}, color::TextPrimary, window));
    bar->addStretch();
    auto *flame = new TintedSvgView(kelvra::test::testDataPath(u"ui/flame.svg"), {22, 22}, color::Gold, window);
    bar->addWidget(flame);
    auto *settings = new IconGlyphView({0xE154, 20, color::TextBody}, window);
    settings->setFixedSize(34, 34);
    // main() looks the button up by this name to attach the tooltip, so the two strings must stay
    // equal.
    settings->setObjectName(QStringLiteral("settings"));
    bar->addWidget(settings);
    col->addLayout(bar);
    for (int i = 0; i < 4; ++i) {
        auto *card = label(QStringLiteral("Questão do dia %1 — Um bloco de conteúdo qualquer para ver o que fica por trás "
                                          "das camadas: texto corrido na cor do corpo.").arg(i + 1),
                           textStyle(FontRole::BodyMedium), color::TextBody, window);
        // A label leaves its background to its parent unless this is set. With it, the palette's
        // Window colour set below fills the card.
        card->setAutoFillBackground(true);
        QPalette cp = card->palette();
        cp.setColor(QPalette::Window, color::Surface.color());
        card->setPalette(cp);
        card->setMargin(16);
        col->addWidget(card);
    }
    // The stretch takes the spare height, so the cards stay at the top instead of spreading over a
    // tall window.
    col->addStretch();
    window->show();
    return window;
}

// Queues one toast with a title and one with an action, so both shapes appear in a picture. Their
// entrance runs on the animation clock, so the caller has to advance the time before saving. The
// action's callback is empty because nothing here clicks it.
void showToasts(QWidget *window)
{
    ToastPresenter *toasts = ToastPresenter::of(window);
    toasts->setLimits(2, 3);
    toasts->show({.kind = ToastKind::Success,
                  .title = QStringLiteral("Sessão salva"),
                  .message = QStringLiteral("Você ganhou 25 XP. Continue assim!"),
                  .icon = 0xE226});
    toasts->show({.kind = ToastKind::Error,
                  .message = QStringLiteral("Não foi possível conectar. Verifique sua internet."),
                  .icon = 0xE084,
                  .action = ToastAction{QStringLiteral("Tentar"), 0xE145, [] {}}});
}

bool save(QWidget *window, const QString &dir, const QString &name)
{
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    // grab() renders the widget with its children into a pixmap, so overlays must be inside the
    // window to appear. A failed write returns false and is reported, and the run goes on.
    const bool ok = window->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // This has to come before QApplication, whose constructor picks the platform plugin. An empty
    // variable counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    loadKitFonts(kelvra::test::buildDataPath(u"fonts"));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::temp().filePath(QStringLiteral("kelvra-ui-shots"));
    // Creates missing parent folders too and accepts a folder that already exists. Its result is
    // not checked here: a folder that can't be made shows up as failed saves.
    QDir().mkpath(out);

    qint64 now = 0;
    // Animations read this counter instead of the real clock, so a picture does not depend on how
    // fast the machine renders. The counter is captured by reference, so each change to it is seen
    // at once.
    AnimationDriver::instance().setTimeSource([&now] { return now; });
    // Moves the time in a single jump followed by one tick, not frame by frame. The counter is
    // never reset between scenes: for the first size they end at 1000, 4000 and 4120.
    const auto advance = [&now](qint64 ms) {
        now += ms;
        AnimationDriver::instance().tick();
    };

    // Results are gathered with &=, which does not short-circuit, so one failed picture does not
    // stop the later ones.
    bool ok = true;
    // Three scenes at each of two sizes give six pictures, with names such as 390x844_toasts.png.
    // Each scene builds its own window and deletes it, so no overlay carries over to the next.
    for (const QSize size : {QSize(390, 844), QSize(1440, 900)}) {
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        {
            QWidget *window = makeWindow(size);
            showToasts(window);
            advance(1000);
            ok &= save(window, out, tag + QStringLiteral("_toasts"));
            delete window;
        }
        {
            QWidget *window = makeWindow(size);
            SheetOptions sheet;
            // The width of 1440 gets a limit of 460, while 390 is not above 600 and gets 0.
            sheet.maxWidth = size.width() > 600 ? 460 : 0;
            sheet.maxHeightFraction = 0.92;
            SheetRoute::show(window, new DemoCard(true), sheet);
            // Each layer gets its own second before the next one opens, so the sheet, the dialog
            // and the toasts are not caught in the middle of their entrances.
            advance(1000);
            DialogOptions dialog;
            dialog.transition = {.duration = duration::DialogCard, .curve = QEasingCurve::OutCubic, .fadeFrom = 0, .scaleFrom = 0.9};
            DialogRoute::show(window, new DemoCard(false), dialog);
            advance(1000);
            showToasts(window);
            advance(1000);
            Tooltip *tip = Tooltip::attach(window->findChild<QWidget *>(QStringLiteral("settings")), QStringLiteral("Configurações"));
            // Shown without animation because the time is not advanced again before the save.
            tip->showNow(Animated::No);
            ok &= save(window, out, tag + QStringLiteral("_all"));
            delete window;
        }
        {
            // Mid-entrance: a fade-and-grow dialog half-way, toasts sliding in.
            QWidget *window = makeWindow(size);
            DialogOptions dialog;
            dialog.transition = {.duration = duration::DialogCard, .curve = QEasingCurve::OutCubic, .fadeFrom = 0, .scaleFrom = 0.9};
            DialogRoute::show(window, new DemoCard(false), dialog);
            showToasts(window);
            // OutCubic moves fastest at the start: at half its duration it has already covered 1 -
            // 0.5 cubed, or 0.875 of the way. A small change to this step therefore alters the
            // picture visibly.
            advance(120);
            ok &= save(window, out, tag + QStringLiteral("_entering"));
            delete window;
        }
    }
    // A single failed save makes the exit status 1, so a calling script can notice it.
    return ok ? 0 : 1;
}
