// kestrova-convert: the whole conversion of the wizard, from the command line.

#include <exception>
#include <iostream>
#include <string>

#include "cli/CommandLineConversion.h"
#include "cli/FaceExportCommand.h"
#include "cli/Options.h"
#include "cli/Report.h"
#include "cli/RestoreCommand.h"
#include "cli/SaveInfo.h"
#include "cli/Utf8Console.h"

int main(int argc, char** argv) {
    using namespace kestrova;
    const Utf8Console console(argc, argv);
    Report report(std::cout, std::cerr);
    try {
        if (!console.ArgumentsRead()) {
            return static_cast<int>(report.Fail(ExitCode::Usage, "an argument is not valid Unicode (see --help)"));
        }
        Options options;
        std::string problem;
        if (!ParseOptions(console.Arguments(), options, problem)) {
            return static_cast<int>(report.Fail(ExitCode::Usage, problem + " (see --help)"));
        }
        switch (options.action) {
        case Options::Action::Help:
            std::cout << HelpText();
            return 0;
        case Options::Action::Version:
            std::cout << "kestrova-convert " KESTROVA_VERSION "\n";
            return 0;
        case Options::Action::Info:
            return static_cast<int>(RunSaveInfo(options, std::cout, std::cerr));
        case Options::Action::Convert:
        case Options::Action::ExportFace:
        case Options::Action::Restore:
            break;
        }
        Report runReport(std::cout, std::cerr, options.json);
        if (options.action == Options::Action::ExportFace) {
            return static_cast<int>(RunFaceExport(options, runReport));
        }
        if (options.action == Options::Action::Restore) return static_cast<int>(RunFaceRestore(options, runReport));
        return static_cast<int>(RunCommandLineConversion(options, runReport));
    } catch (const std::exception& error) {
        return static_cast<int>(report.Fail(ExitCode::Unexpected, error.what()));
    }
}
