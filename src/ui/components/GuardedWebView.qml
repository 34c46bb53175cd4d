import QtQuick
import QtQuick.Controls
import QtWebEngine
import Quillbrook

// The web view every page uses. It starts at `address` only when the address policy admits it,
// and lets the page go only where the policy admits (the page itself and each of its frames);
// local pages cannot read local files and no outside program is launched for an unknown scheme.
// A refused start address shows the error view that a page which cannot be reached shows.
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
    // A stopped or refused navigation (internal) and an HTTP error page (the server's own) are
    // no failure of the page.
    onLoadingChanged: function(request) {
        if (request.status === WebEngineView.LoadStartedStatus)
            failed = false
        else if (request.status === WebEngineView.LoadFailedStatus)
            failed = request.errorDomain !== WebEngineView.InternalErrorDomain
                     && request.errorDomain !== WebEngineView.HttpErrorDomain
    }

    Rectangle {
        objectName: "webPageError"
        anchors.fill: parent
        z: 1
        visible: view.showsError
        color: Theme.background
        Column {
            anchors.centerIn: parent
            width: parent.width - 32
            spacing: 8
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "\u26A0"
                font.pixelSize: 64
                color: Theme.onSurfaceVariant
                Accessible.ignored: true
            }
            Label {
                objectName: "webPageErrorText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("This page could not be loaded.")
                font.pixelSize: 22
                font.bold: true
                color: Theme.onSurfaceVariant
            }
        }
    }
}
