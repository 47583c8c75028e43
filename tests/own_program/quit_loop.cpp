// A frame loop that ends at the quit request: prints each key press and when the quit came.
#include "scripted_input.h"

int main(int argc, char** argv)
{
    using namespace kestova;
    testing::InstallScriptFromArguments(argc, argv);
    platform::SetDisplayMode(13);
    while (!QuitRequested()) {
        while (auto const press = ReadKey())
            std::printf("press %s at %.3f s\n", std::string(KeyName(press.key)).c_str(), testing::Seconds());
        WaitRetrace();
    }
    std::printf("quit at %.3f s\n", testing::Seconds());
    platform::EndProgram();
}
