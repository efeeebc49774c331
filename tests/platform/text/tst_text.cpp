// One executable for the text layer: the typesetter and the Markdown view.
#include <QApplication>

int runMathTests(int argc, char **argv);
int runMarkdownTests(int argc, char **argv);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failures = runMathTests(argc, argv);
    failures += runMarkdownTests(argc, argv);
    return failures;
}
