import QtQuick
import Quillbrook

// The web view of a course material's page (study material, exam): scripts on, media only
// after the student's gesture, pop-up windows denied, a light-grey background. Its `loading`
// follows the page's start and finish; the progress reaches the debug log.
GuardedWebView {
    objectName: "contentWebView"
    backgroundColor: Theme.background
    settings.javascriptEnabled: true
    settings.playbackRequiresUserGesture: true
    // The engine's own PDF viewer shows PDFs (it needs plug-ins on).
    settings.pluginsEnabled: true
    settings.pdfViewerEnabled: true
    // A request nobody opens is dropped.
    onNewWindowRequested: function(request) {}
    onLoadProgressChanged: console.debug("WebView is loading (progress : " + loadProgress + "%)")
    Accessible.name: title
}
