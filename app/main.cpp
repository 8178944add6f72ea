// The demo host: opens (or creates) the company database and works on it through the library.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "platform/db/db.h"

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "brennick-demo.db";
  try {
    const bool existed = std::filesystem::exists(path);
    auto connection = db::Connection::Open(path);
    std::printf("%s the database %s\n", existed ? "Opened" : "Created", path.c_str());
    connection->Close();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brennick_demo: %s\n", e.what());
    return 1;
  }
}
