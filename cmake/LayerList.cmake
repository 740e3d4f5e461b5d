# The layers, lowest first, one row each: the folder, its library (corvella_<name>, made by the
# folder's CMakeLists.txt with corvella_layer, which lists its sources), whether it is
# window-free, and the layers it links, by name. The links are exactly the layers the folder's
# files include (scripts/check-includes.sh, run by tst_layers, holds them to it), and each is
# a row before its own. This is the one place the layers and their links are written: the
# build makes the libraries from it (cmake/Layers.cmake), the include check reads it, and
# docs/layers.md and README.md draw it in this order, highest first (the check compares).
#
#     folder                      name               kind         links
layer(platform/literals           literals           window-free)
layer(platform/start              start              window-free  literals)
layer(platform/core               core               window-free  literals)
layer(platform/network            network            window-free  literals start core)
layer(platform/keyring            keyring            window-free  core)
layer(settings                    settings           window-free  literals start core network)
layer(platform/browser/logic      browser_logic      window-free  literals core)
layer(platform/browser/engine     browser_engine     window-free  literals start network settings browser_logic)
layer(tools                       tools              window-free  literals start core network keyring settings)
layer(platform/desktop            desktop            windowed     literals start)
layer(platform/forms              forms              windowed     literals start core settings desktop)
layer(platform/browser/windows    browser_windows    windowed     literals browser_logic)
layer(platform/browser/page       browser_page       windowed     literals start network desktop browser_logic browser_windows)
layer(platform/browser/services   browser_services   windowed     literals start network keyring settings tools desktop browser_logic browser_windows browser_page)
layer(platform/browser            browser            windowed     network settings browser_logic browser_engine browser_page browser_services)
layer(platform/components         components         windowed     literals start desktop forms browser_page browser)
layer(platform/skin               skin               windowed     start core forms components)
layer(ui                          ui                 windowed     literals start core settings forms components skin)
layer(app                         program            windowed     start network settings forms browser_engine browser ui)
