// What the user's notes, highlights and bookmark files ask of the engine: reports, the user's
// folders, the display switches (highlighting, note markers), the panes whose places they keep,
// making panes read their text again, and the book names of the places they list.
#pragma once

#include "store/document_services.h"

namespace kel {

struct UserDatabaseServices {
    Reporter& reporter;
    ReaderFolders& folders;
    DisplaySettings& display;
    PaneDocuments& panes;
    PaneNavigator& navigator;
    VerseRefOwner& verseOwner;

    // The roles of the engine's services that the databases use.
    static UserDatabaseServices Of(const DocumentServices& services) {
        return UserDatabaseServices{services.reporter, services.folders,   services.display,
                                    services.panes,    services.navigator, services.verseOwner};
    }
};

}  // namespace kel
