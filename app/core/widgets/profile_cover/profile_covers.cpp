/*
 * Holds the fixed list of covers and finds one by key. all() builds the list on its first call and
 * hands out the same one afterwards; resolve() walks it from the front and falls back to its first
 * row. Each row pairs its texts with a function pointer, so listing a painter does not create one:
 * the drawing object comes when a caller such as ProfileCoverView invokes the row's builder.
 */
#include "core/widgets/profile_cover/profile_covers.h"

#include "core/widgets/profile_cover/painters/malha_cover_painter.h"
#include "core/widgets/profile_cover/painters/parabolas_cover_painter.h"
#include "core/widgets/profile_cover/painters/hexagonos_cover_painter.h"
#include "core/widgets/profile_cover/painters/orbitas_cover_painter.h"
#include "core/widgets/profile_cover/painters/curvas_cover_painter.h"
#include "core/widgets/profile_cover/painters/gabarito_cover_painter.h"
#include "core/widgets/profile_cover/painters/constelacao_cover_painter.h"
#include "core/widgets/profile_cover/painters/ondas_cover_painter.h"
#include "core/widgets/profile_cover/painters/primos_cover_painter.h"
#include "core/widgets/profile_cover/painters/pendulos_cover_painter.h"
#include "core/widgets/profile_cover/painters/helice_cover_painter.h"
#include "core/widgets/profile_cover/painters/circuito_cover_painter.h"
#include "core/widgets/profile_cover/painters/vetores_cover_painter.h"
#include "core/widgets/profile_cover/painters/algebra_cover_painter.h"
#include "core/widgets/profile_cover/painters/geometria_cover_painter.h"
#include "core/widgets/profile_cover/painters/trigonometria_cover_painter.h"
#include "core/widgets/profile_cover/painters/probabilidade_cover_painter.h"
#include "core/widgets/profile_cover/painters/fracoes_cover_painter.h"
#include "core/widgets/profile_cover/painters/grafos_cover_painter.h"
#include "core/widgets/profile_cover/painters/fibonacci_cover_painter.h"
#include "core/widgets/profile_cover/painters/lua_cover_painter.h"
#include "core/widgets/profile_cover/painters/meridianos_cover_painter.h"
#include "core/widgets/profile_cover/painters/tempo_cover_painter.h"

namespace kelvra {

// The returned list lives until the program ends and is const, so its rows never move. Callers
// rely on that: ProfileCoverView keeps a bare pointer to the row that resolve() gave it. A list
// rebuilt or extended at run time would leave such pointers dangling.
const std::vector<ProfileCover> &ProfileCovers::all()
{
    // C++ runs a local static's initialiser once, even with several threads calling. Rows are
    // filled by position: key, title, description, builder. The three texts share a type, so
    // swapped ones still compile. ProfileCoverView calls the builder directly, so each row needs
    // one; left out, it would default to nullptr. Changing a key sends requests for the old
    // spelling to the first row, while titles and descriptions take no part in the lookup.
    static const std::vector<ProfileCover> covers{
        {QStringLiteral("malha"), QStringLiteral("Papel quadriculado"), QStringLiteral("A folha onde toda conta começa."), &MalhaCoverPainter::build},
        {QStringLiteral("parabolas"), QStringLiteral("Parábolas"), QStringLiteral("Um feixe de trajetórias que se abrem."), &ParabolasCoverPainter::build},
        {QStringLiteral("hexagonos"), QStringLiteral("Hexágonos"), QStringLiteral("A malha que a química desenha sozinha."), &HexagonosCoverPainter::build},
        {QStringLiteral("orbitas"), QStringLiteral("Órbitas"), QStringLiteral("Corpos em volta de um centro."), &OrbitasCoverPainter::build},
        {QStringLiteral("curvas"), QStringLiteral("Curvas de nível"), QStringLiteral("O relevo visto de cima."), &CurvasCoverPainter::build},
        {QStringLiteral("gabarito"), QStringLiteral("Cartão-resposta"), QStringLiteral("A grade de bolhas que decide tudo."), &GabaritoCoverPainter::build},
        {QStringLiteral("constelacao"), QStringLiteral("Constelação"), QStringLiteral("Pontos que só viram figura quando ligados."), &ConstelacaoCoverPainter::build},
        {QStringLiteral("ondas"), QStringLiteral("Ondas"), QStringLiteral("Duas fontes, um padrão de interferência."), &OndasCoverPainter::build},
        {QStringLiteral("primos"), QStringLiteral("Primos"), QStringLiteral("Enrole os números e eles se alinham sozinhos."), &PrimosCoverPainter::build},
        {QStringLiteral("pendulos"), QStringLiteral("Pêndulos"), QStringLiteral("Soltos juntos, cada um no seu tempo."), &PendulosCoverPainter::build},
        {QStringLiteral("helice"), QStringLiteral("Hélice"), QStringLiteral("Duas fitas e as pontes entre elas."), &HeliceCoverPainter::build},
        {QStringLiteral("circuito"), QStringLiteral("Circuito"), QStringLiteral("A placa vista de perto, trilha por trilha."), &CircuitoCoverPainter::build},
        {QStringLiteral("vetores"), QStringLiteral("Vetores"), QStringLiteral("O campo desenhado seta por seta."), &VetoresCoverPainter::build},
        {QStringLiteral("algebra"), QStringLiteral("Álgebra"), QStringLiteral("Onde o polinômio cruza o zero, mora a resposta."), &AlgebraCoverPainter::build},
        {QStringLiteral("geometria"), QStringLiteral("Geometria"), QStringLiteral("Régua, compasso e um triângulo que nasce de dois círculos."), &GeometriaCoverPainter::build},
        {QStringLiteral("trigonometria"), QStringLiteral("Trigonometria"), QStringLiteral("O círculo gira e a onda sai dele."), &TrigonometriaCoverPainter::build},
        {QStringLiteral("probabilidade"), QStringLiteral("Probabilidade"), QStringLiteral("Cada bolinha escolhe o caminho, o conjunto desenha o sino."), &ProbabilidadeCoverPainter::build},
        {QStringLiteral("fracoes"), QStringLiteral("Frações"), QStringLiteral("Pedaços diferentes que valem a mesma coisa."), &FracoesCoverPainter::build},
        {QStringLiteral("grafos"), QStringLiteral("Grafos"), QStringLiteral("Pontos, ligações e o caminho mais curto entre eles."), &GrafosCoverPainter::build},
        {QStringLiteral("fibonacci"), QStringLiteral("Fibonacci"), QStringLiteral("Quadrados que crescem e a espiral que os costura."), &FibonacciCoverPainter::build},
        {QStringLiteral("lua"), QStringLiteral("Fases da Lua"), QStringLiteral("Um ciclo inteiro, de lua nova a lua nova."), &LuaCoverPainter::build},
        {QStringLiteral("meridianos"), QStringLiteral("Meridianos"), QStringLiteral("O planeta em paralelos e meridianos."), &MeridianosCoverPainter::build},
        {QStringLiteral("tempo"), QStringLiteral("Linha do tempo"), QStringLiteral("Séculos numa linha e os fatos que marcaram cada um."), &TempoCoverPainter::build},
    };
    return covers;
}

// The search compares whole strings with no trimming or case folding: "lua" matches the
// twenty-first row, while "Lua" matches none and gives "malha". Were two rows to share a key, the
// earlier would win and the later could not be reached.
const ProfileCover &ProfileCovers::resolve(const std::optional<QString> &key)
{
    const auto &covers = all();
    // The optional is tested before it is read. A missing key and an empty one both skip the loop
    // and go straight to the fallback.
    if (key && !key->isEmpty())
        for (const ProfileCover &cover : covers)
            if (cover.key == *key)
                return cover;
    // The default is whichever row stands first, so putting another row at the front changes it;
    // front() also needs the list to have at least one row.
    return covers.front();
}

} // namespace kelvra
