#include "shell/app.h"

int main(int argc, char** argv) {
  tw::CTessarixScannerApp app(argc, argv);
  return app.Run();
}
