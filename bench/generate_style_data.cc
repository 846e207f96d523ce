// Writes the benchmarks' generated style data of N styles to a file, for the host program:
//   generate_style_data N FILE [--parents]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "generated_styles.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && std::string_view(argv[3]) != "--parents")) {
        std::fprintf(stderr, "usage: generate_style_data N FILE [--parents]\n");
        return 2;
    }
    const int styles = std::atoi(argv[1]);
    if (styles <= 0) {
        std::fprintf(stderr, "generate_style_data: N must be a positive number of styles\n");
        return 2;
    }
    const auto bytes = cssfilter::bench::GeneratedStyleData(styles, argc == 4);
    std::ofstream file(argv[2], std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) {
        std::fprintf(stderr, "generate_style_data: cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}
