/*
 * Fills a DashMessage with one of two sets of icon, texts and button label, depending on whether a
 * cycle exists; the button leads to the same route in both cases.
 */
#include "features/screens/study_cycle/dashboard/widgets/shared/dash_empty_state.h"

#include "features/screens/study_cycle/dashboard/widgets/shared/cycle_dash_glyphs.h"
#include "platform/router/router.h"
#include "platform/ui/tokens.h"

#include <QPointer>

namespace kelvra {

namespace {
QString desTitle(bool hasCycle)
{
    return hasCycle ? QStringLiteral("Seu painel começa agora") : QStringLiteral("Monte seu ciclo primeiro");
}

QString desMessage(bool hasCycle)
{
    return hasCycle ? QStringLiteral("O ciclo já está montado, só falta o primeiro bloco. Cada sessão concluída aparece aqui no mesmo "
                                     "instante, e o comparativo entre semanas surge assim que a primeira semana fechar.")
                    : QStringLiteral("O painel mostra a evolução do seu Ciclo de Estudos: aderência à meta, consistência por dia e o "
                                     "que anda esquecido. Para isso ele precisa de um grupo com matérias e conteúdos.");
}
} // namespace

// Delegates so that the shared holder exists before the base class is built.
DashEmptyState::DashEmptyState(bool hasCycle, QWidget *parent)
    : DashEmptyState(hasCycle, std::make_shared<QPointer<QWidget>>(), parent)
{
}

// The base constructor needs the tap callback before this widget is complete, so the callback
// captures an empty holder by value and the constructor body fills it in afterwards.
DashEmptyState::DashEmptyState(bool hasCycle, std::shared_ptr<QPointer<QWidget>> self, QWidget *parent)
    : DashMessage(hasCycle ? cycledashglyph::Party : cycledashglyph::Layers, ui::color::Gold.color(), desTitle(hasCycle),
                  desMessage(hasCycle), hasCycle ? QStringLiteral("Ir para a fila") : QStringLiteral("Criar meu ciclo"),
                  [self] {
                      // The QPointer turns null when the widget is destroyed, and a tap without a
                      // router does nothing.
                      if (*self)
                          if (Router *router = Router::of(*self))
                              router->go(QStringLiteral("/ciclo-de-estudos"));
                  },
                  parent),
      m_hasCycle(hasCycle)
{
    *self = this;
    setObjectName(QStringLiteral("cycleDashEmpty"));
    setAccessibleName(desTitle(hasCycle));
}

} // namespace kelvra

#include "moc_dash_empty_state.cpp"
