/*
 * Holds a fixed table of Portuguese study messages, each a title with a body, and hands one out by
 * index. The table is constant data in the program; at() folds the index into the table's range,
 * picks the row and decodes both texts into new strings for the caller. Nothing is remembered
 * between calls, so the same index gives the same message as long as the table and kCount stay as
 * they are, and choosing or varying the index is left to the caller.
 */
#include "core/services/motivation_messages.h"

#include <array>

namespace kelvra::MotivationMessages {

namespace {

// One row of the table. It holds plain pointers to string literals, which live as long as the
// program, so nothing has to be freed. Pointers also let the whole table be constexpr; QString
// members would have to be built at run time.
struct Literal {
    // UTF-8 bytes with accents and a closing emoji, so the byte length exceeds the number of
    // visible characters; measure or shorten the text only after decoding.
    const char *title;
    const char *body;
};

// The row count and kCount must change together. One row too many fails to compile, but one too
// few compiles and leaves null pointers in the last row, which decode to an empty title and body.
// Rows are known only by position, so inserting or moving one changes the message that an index
// gives. A new kCount also moves the wrapped indexes: index 9 lands on row 1 of four rows, but on
// row 4 of five.
constexpr std::array<Literal, kCount> kEntries{{
    {"A vitória começa dentro de você 🏛️",
     "\"Você tem poder sobre sua mente, não sobre os acontecimentos.\" — Marco Aurélio. Comece pela próxima questão."},
    {"O momento é agora 🕰️", "\"Enquanto adiamos, a vida passa.\" — Sêneca. Abra o Kelvra e comece."},
    {"Foca no que depende de você 🎯",
     "\"Algumas coisas dependem de nós, outras não.\" — Epicteto. O seu estudo de hoje depende de você."},
    {"Cada dia é um novo começo ☀️", "\"Começa já a viver e conta cada dia como uma vida inteira.\" — Sêneca."},
    {"A dificuldade é o caminho 🗿",
     "\"O que está no caminho se torna o caminho.\" — Marco Aurélio. Encare a questão difícil de hoje."},
    {"Disciplina é liberdade 🔓",
     "\"Ninguém é livre se não é senhor de si mesmo.\" — Epicteto. Uma sessão de foco é um passo nessa direção."},
    {"Ação, não intenção ⚡", "\"Não explique sua filosofia. Viva-a.\" — Epicteto. Resolva uma questão agora."},
    {"Melhor amanhã do que hoje 🏗️",
     "\"Cuide para que cada dia seja melhor do que o anterior.\" — Sêneca. O amanhã se constrói hoje."},
    {"Resista ao fácil 💪",
     "\"Não é porque as coisas são difíceis que não ousamos; é porque não ousamos que elas são difíceis.\" — Sêneca."},
    {"O presente é suficiente ⌛", "\"Limite-se ao presente.\" — Marco Aurélio. Os próximos 25 minutos bastam."},
    {"Bom dia, futuro medalha! 🥇", "Cada questão resolvida hoje fica com você na prova. Bora começar!"},
    {"A matemática espera por você 🧮",
     "Euler resolvia problemas todos os dias, mesmo quase sem enxergar. Hoje é a sua vez de resolver um."},
    {"Física é linda 🔭", "Entender como o mundo funciona começa com uma pergunta. Qual você vai responder hoje?"},
    {"O cérebro cresce com o esforço 🧠",
     "Cada problema difícil cria novas conexões no seu cérebro. Esforço de hoje, facilidade de amanhã."},
    {"Olimpíada é treino, não talento 🏋️",
     "Medalhistas não nasceram prontos: treinaram um pouco todos os dias. O seu treino de hoje começa agora."},
    {"Uma questão por dia 📈",
     "Melhorar 1% por dia resulta em 37x mais em um ano. O esforço de hoje importa mais do que parece."},
    {"O erro é parte do processo ✅", "Errar uma questão hoje é aprender antes da prova. Revise, entenda e siga."},
    {"Você é mais capaz do que pensa 🌟", "Aquela questão que parecia impossível ontem pode ser sua hoje. Tenta!"},
    {"Cada minuto de foco conta ⏱️",
     "25 minutos de estudo de qualidade valem mais do que 3h de leitura passiva. Abre o timer!"},
    {"A olimpíada é uma maratona 🏃", "Ninguém vence uma maratona no primeiro quilômetro. Mantenha o ritmo hoje."},
    {"Dificuldade = Crescimento 🌱",
     "Carol Dweck mostrou que quem encara desafios cresce mais. Escolha uma questão difícil hoje."},
    {"Potencial não tem teto 🚀",
     "O que você faz hoje já é mais do que fazia no mês passado. Continue subindo."},
    {"Começa, mesmo sem vontade 🔥", "A vontade aparece depois que você começa. Abra uma questão e veja."},
    {"Compara com quem você era ontem 📊",
     "Esqueça os outros. A competição que importa é você de hoje contra você de ontem."},
    {"Incômodo é sinal de progresso 📡", "Se está difícil, é porque você está aprendendo algo novo. Fica mais um pouco."},
    {"Confiança se constrói com evidências 🧱",
     "Cada questão certa é uma prova de que você consegue. Junte mais uma hoje."},
    {"Foco no processo 🎬", "A medalha é consequência. Hoje, cuide só do próximo bloco de estudo."},
    {"Repetição é aprendizado 🔄", "Revisar o que você já viu fixa o conteúdo de verdade. Bora rever um tema hoje?"},
    {"O desconforto é temporário 🌅", "O cansaço de estudar passa; o que você aprende fica. Só mais uma sessão."},
    {"Pequenos hábitos, grandes resultados 🌊",
     "Como escreveu James Clear, hábitos são os juros compostos do progresso. Faça o seu hoje."},
    {"Sua futura versão agradece 🙏", "O você do dia da prova vai agradecer cada minuto de hoje. Começa agora."},
    {"Rotina é superpoder 🦸",
     "Marie Curie estudava com disciplina diária, mesmo nos dias difíceis. Rotina transforma esforço em resultado."},
    {"Hoje é o dia mais fácil para começar 📅", "Amanhã vai parecer mais difícil. Aproveite que hoje ainda dá tempo."},
    {"Silêncio e foco são raros 🔇",
     "Quem consegue se concentrar sai na frente. Silencie o celular e estude 25 minutos."},
    {"Esforço composto é magia 🧪", "Um pouco todo dia vira muito em alguns meses. Some mais um dia hoje."},
    {"Sem exceções, sem desculpas 🚫", "Um dia sem estudar vira dois muito rápido. Faça pelo menos uma questão hoje."},
    {"O tempo passa de qualquer jeito ⏳",
     "Daqui a um ano, você estará um ano mais velho. A pergunta é: mais sábio também?"},
    {"Quem planta hoje, colhe na prova 🌾", "Cada tema estudado hoje é um ponto a mais no dia da prova. Bora plantar?"},
    {"Mais forte que a vontade é o hábito 🏆",
     "Não espere estar motivado: siga a sua rotina e a motivação vem junto."},
    {"Bom dia! Hoje conta 💡",
     "Todo dia de estudo conta para a sua ofensiva e para a sua prova. Comece com uma questão."},
    {"Curiosidade é combustível 🔬",
     "Einstein dizia que não tinha talentos especiais, só era apaixonadamente curioso. O que você quer descobrir hoje?"},
    {"Você tem o que é preciso 💎", "Você já resolveu questões difíceis antes. Hoje não vai ser diferente."},
    {"Ninguém te tira o que você aprende 🔐",
     "Conhecimento é a única coisa que fica com você para sempre. Invista nele hoje."},
    {"Matemática conta histórias 📖", "Por trás de cada fórmula há uma ideia bonita esperando por você. Descubra uma hoje."},
    {"Hora de ativar o modo foco 🎧", "Feche as redes sociais. Abra o Kelvra. 25 minutos. Você consegue."},
    {"Grandeza é banal quando é hábito 👑", "Os melhores fazem o básico todos os dias. Faça o seu básico hoje."},
    {"A prova é um resumo do seu dia a dia 📝",
     "O que você faz nos dias comuns aparece no dia da prova. Faça de hoje um bom dia."},
    {"Seja o tipo de estudante que você admira 🌠", "Pense em quem te inspira e faça hoje o que essa pessoa faria."},
    {"Fé baseada em evidências 💫",
     "Acredite no seu progresso olhando para o que você já fez. E acrescente mais um dia."},
    {"Uma vitória pequena muda o dia inteiro ✨",
     "Resolva uma única questão agora. Só uma. Veja como o resto do dia muda depois disso."},
}};

} // namespace

// Takes any int, negative ones included, so a caller can pass a running number without knowing the
// table's length. After the last row the messages start again from the first.
Entry at(int index)
{
    // The remainder in C++ keeps the sign of the dividend, so one % is not enough: -1 % kCount is
    // -1, adding kCount gives kCount - 1, the last row. For an index already in range, such as 3,
    // the sum is kCount + 3 and the second % brings it back to 3. The index is reduced before the
    // addition, so a very large one cannot overflow the sum. This needs a signed kCount; an
    // unsigned one would convert a negative index before dividing.
    const int i = ((index % kCount) + kCount) % kCount;
    // operator[] does not check its bounds and relies on the wrapping above. The title goes first
    // and the body second; both have the same type, so swapping them would still compile.
    return {QString::fromUtf8(kEntries[std::size_t(i)].title), QString::fromUtf8(kEntries[std::size_t(i)].body)};
}

} // namespace kelvra::MotivationMessages
