// The tessel executable: parses the command line and runs the game.
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/Prefs.h"
#include "game/GameVersion.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    CLI::App app{"Tessel: launch numbered cubes down a lane; equal cubes merge into the next power of two.",
                 "tessel"};
    app.set_version_flag("-V,--version", std::string("tessel ") + std::string(tessel::game::GameVersion()));
    std::string dataDir;
    app.add_option("--data-dir", dataDir, "Folder for settings and the saved game (default $XDG_DATA_HOME/tessel)")
        ->type_name("DIR");
    CLI11_PARSE(app, argc, argv);

    if (!dataDir.empty())
    {
        tessel::DataFolder::SetExplicit(dataDir);
    }
    // Opening the store creates the data folder; a folder that cannot be written leaves an
    // in-memory store and an error line, and the program goes on.
    tessel::Prefs::Open(tessel::DataFolder::Get());

    // The window and the game arrive with the rendering work; until then the program
    // reports what it is.
    std::printf("tessel %s\n", std::string(tessel::game::GameVersion()).c_str());
    tessel::Prefs::Close();
    return 0;
}
