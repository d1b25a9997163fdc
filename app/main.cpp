#include "app/Runner.h"
#include "framework/core/RegisterCoreTypes.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Runner runner;
    runner.AddTypeRegistrar(&Tavrin::RegisterCoreTypes);
    return runner.Main(args, std::cout, std::cerr);
}
