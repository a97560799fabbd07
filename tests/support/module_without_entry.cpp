// A module that loads but has not the sound devices' entry point, for the loader's tests.
extern "C" int tresko_module_without_entry() {
    return 0;
}
