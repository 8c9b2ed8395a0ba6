// Entry point of lessonhub-server, the local web service.
#include "server/CommandLine.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return lh::server::CommandLine::Run(args, std::cin, std::cout, std::cerr);
}
