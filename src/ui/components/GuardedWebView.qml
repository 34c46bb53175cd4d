import QtQuick
import QtWebEngine
import Quillbrook

// The web view every page uses. It starts at `address` only when the address policy admits it,
// and lets the page go only where the policy admits (the page itself and each of its frames);
// local pages cannot read local files and no outside program is launched for an unknown scheme.
// A refused start address shows the failure view that a page which cannot be reached, or that
// answers an HTTP error, shows; the view's "Retry" loads the page again.
WebEngineView {
    id: view
    // Where the page starts (empty: nothing is loaded).
    property url address
    readonly property bool refused: AddressRules.refusesStart(address)
    property bool failed: false
    readonly property bool showsError: refused || failed

    url: refused ? "" : address
    settings.localContentCanAccessFileUrls: false
    settings.unknownUrlSchemePolicy: WebEngineSettings.DisallowUnknownUrlSchemes

    onNavigationRequested: function(request) {
        if (!AddressRules.mayLoadInWebView(request.url))
            request.reject()
    }
    // The main document's load only (a picture or frame of the page that fails is none of it).
    // A stopped or refused navigation (internal) is no failure of the page; anything else is:
    // no connection, a broken answer, or an error status with whatever body the server sent.
    onLoadingChanged: function(request) {
        if (request.status === WebEngineView.LoadStartedStatus)
            failed = false
        else if (request.status === WebEngineView.LoadFailedStatus)
            failed = request.errorDomain !== WebEngineView.InternalErrorDomain
    }

    FailureView {
        objectName: "webPageError"
        anchors.fill: parent
        z: 1
        visible: view.showsError
        messageName: "webPageErrorText"
        message: qsTr("This page could not be loaded.")
        // A refused address stays refused.
        canRetry: !view.refused
        onRetry: view.reload()
    }
}
