<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AppBar</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>AuthState</name>
    <message>
        <source>Incorrect user credential provided</source>
        <translation>Die angegebenen Anmeldedaten sind falsch</translation>
    </message>
    <message>
        <source>Some error occurred</source>
        <translation>Ein Fehler ist aufgetreten</translation>
    </message>
</context>
<context>
    <name>BuildButton</name>
    <message>
        <source>Verify</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>CalendarExport</name>
    <message>
        <source>No class times to add to the calendar</source>
        <translation>Keine Kurszeiten für den Kalender</translation>
    </message>
    <message>
        <source>Could not open the calendar file</source>
        <translation>Die Kalenderdatei konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Calendar file opened</source>
        <translation>Kalenderdatei geöffnet</translation>
    </message>
</context>
<context>
    <name>CameraCapture</name>
    <message>
        <source>Take Picture</source>
        <translation>Foto aufnehmen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>ConnectionFailedUI</name>
    <message>
        <source>No connection</source>
        <translation>Keine Verbindung</translation>
    </message>
    <message>
        <source>NO CONNECTION</source>
        <translation>KEINE VERBINDUNG</translation>
    </message>
    <message>
        <source>Check your network connectivity</source>
        <translation>Überprüfen Sie Ihre Netzwerkverbindung</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>ContentItemRow</name>
    <message>
        <source>Opening</source>
        <translation>Wird geöffnet</translation>
    </message>
</context>
<context>
    <name>ContentRowItem</name>
    <message>
        <source>Content access not allowed</source>
        <translation>Zugriff auf Inhalt nicht erlaubt</translation>
    </message>
</context>
<context>
    <name>CountryPicker</name>
    <message>
        <source>Search country</source>
        <translation>Land suchen</translation>
    </message>
</context>
<context>
    <name>CourseDetail</name>
    <message>
        <source>Chapters</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>No content available</source>
        <translation>Keine Inhalte verfügbar</translation>
    </message>
    <message>
        <source>Release to refresh</source>
        <translation>Loslassen zum Aktualisieren</translation>
    </message>
    <message>
        <source>Pull to refresh</source>
        <translation>Zum Aktualisieren ziehen</translation>
    </message>
    <message>
        <source>Unable to fetch content, looks like your session has expired, please try logging in again.</source>
        <translation>Inhalte konnten nicht abgerufen werden. Ihre Sitzung ist anscheinend abgelaufen. Bitte melden Sie sich erneut an.</translation>
    </message>
    <message>
        <source>No Content Found</source>
        <translation>Keine Inhalte gefunden</translation>
    </message>
</context>
<context>
    <name>CourseDetailController</name>
    <message>
        <source>%1 and more</source>
        <translation>%1 und weitere</translation>
    </message>
    <message>
        <source>and %1</source>
        <translation>und %1</translation>
    </message>
    <message>
        <source>Some error occurred</source>
        <translation>Ein Fehler ist aufgetreten</translation>
    </message>
    <message>
        <source>Course not found</source>
        <translation>Kurs nicht gefunden</translation>
    </message>
    <message>
        <source>n/a</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>Offline — saved copy from %1</source>
        <translation>Offline – gespeicherte Kopie vom %1</translation>
    </message>
    <message>
        <source>This needs a connection</source>
        <translation>Dafür ist eine Verbindung nötig</translation>
    </message>
</context>
<context>
    <name>CourseDetailHeader</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>CourseListModel</name>
    <message>
        <source>Expired At: </source>
        <translation>Abgelaufen am: </translation>
    </message>
    <message>
        <source>Expires At: </source>
        <translation>Läuft ab am: </translation>
    </message>
</context>
<context>
    <name>CourseTap</name>
    <message>
        <source>Payment Due!</source>
        <translation>Zahlung fällig!</translation>
    </message>
    <message>
        <source>You have unpaid pending invoices for this course. Please clear your dues to access this course</source>
        <translation>Für diesen Kurs gibt es offene, unbezahlte Rechnungen. Bitte begleichen Sie Ihre Rechnungen, um auf diesen Kurs zuzugreifen.</translation>
    </message>
    <message>
        <source>Course Unenrolled!</source>
        <translation>Vom Kurs abgemeldet!</translation>
    </message>
    <message>
        <source>You have been unenrolled from the course. Please contact your admin</source>
        <translation>Sie wurden von diesem Kurs abgemeldet. Bitte wenden Sie sich an Ihren Administrator.</translation>
    </message>
    <message>
        <source>Course Ended!</source>
        <translation>Kurs beendet!</translation>
    </message>
    <message>
        <source>The course has ended , you can no longer view its content</source>
        <translation>Der Kurs ist beendet, Sie können seine Inhalte nicht mehr ansehen.</translation>
    </message>
</context>
<context>
    <name>CreateSupportTicket</name>
    <message>
        <source>Add New Ticket</source>
        <translation>Neues Ticket hinzufügen</translation>
    </message>
    <message>
        <source>SERVICES (REQUIRED)</source>
        <translation>DIENST (ERFORDERLICH)</translation>
    </message>
    <message>
        <source>Select Service...</source>
        <translation>Dienst auswählen …</translation>
    </message>
    <message>
        <source>Service %1</source>
        <translation>Dienst %1</translation>
    </message>
    <message>
        <source>SUBJECT (REQUIRED)</source>
        <translation>BETREFF (ERFORDERLICH)</translation>
    </message>
    <message>
        <source>Enter Subject here...</source>
        <translation>Betreff hier eingeben …</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>BODY (REQUIRED)</source>
        <translation>NACHRICHT (ERFORDERLICH)</translation>
    </message>
    <message>
        <source>Enter here...</source>
        <translation>Hier eingeben …</translation>
    </message>
    <message>
        <source>Body</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Absenden</translation>
    </message>
</context>
<context>
    <name>CreateSupportTicketController</name>
    <message>
        <source>Select Service...</source>
        <translation>Dienst auswählen …</translation>
    </message>
    <message>
        <source>Your ticket was not sent. Please try again.</source>
        <translation>Ihr Ticket wurde nicht gesendet. Bitte versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>DatePickerPopup</name>
    <message>
        <source>Previous month</source>
        <translation>Vorheriger Monat</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>Nächster Monat</translation>
    </message>
</context>
<context>
    <name>DeviceIcon</name>
    <message>
        <source>Android phone</source>
        <translation>Android-Smartphone</translation>
    </message>
    <message>
        <source>iPhone</source>
        <translation>iPhone</translation>
    </message>
    <message>
        <source>Desk</source>
        <translation>Schreibtisch</translation>
    </message>
    <message>
        <source>Desktop monitor</source>
        <translation>Desktop-Monitor</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
</context>
<context>
    <name>DeviceListItem</name>
    <message>
        <source>Processing</source>
        <translation>Wird verarbeitet</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
</context>
<context>
    <name>DevicesList</name>
    <message>
        <source>Manage Devices</source>
        <translation>Geräte verwalten</translation>
    </message>
    <message>
        <source>You have reached your maximum number of devices limit. To access the portal, you must remove any of your existing device.</source>
        <translation>Sie haben die maximale Anzahl an Geräten erreicht. Um auf das Portal zuzugreifen, müssen Sie eines Ihrer vorhandenen Geräte entfernen.</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>Some error occurred</source>
        <translation>Ein Fehler ist aufgetreten</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>DevicesListController</name>
    <message>
        <source>Unknown Device</source>
        <translation>Unbekanntes Gerät</translation>
    </message>
    <message>
        <source>Unknown Android Device</source>
        <translation>Unbekanntes Android-Gerät</translation>
    </message>
    <message>
        <source>Unknown IOS Device</source>
        <translation>Unbekanntes iOS-Gerät</translation>
    </message>
    <message>
        <source>Unknown Desktop Device</source>
        <translation>Unbekanntes Desktop-Gerät</translation>
    </message>
    <message>
        <source>Reset Failed</source>
        <translation>Zurücksetzen fehlgeschlagen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Your device cannot be removed at this moment as you had already previously removed a device earlier. Please try again later.</source>
        <translation>Ihr Gerät kann derzeit nicht entfernt werden, da Sie bereits zuvor ein Gerät entfernt haben. Bitte versuchen Sie es später erneut.</translation>
    </message>
</context>
<context>
    <name>Downloads</name>
    <message>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>No saved materials. Use &quot;Save for offline&quot; on a study material to read it without a connection.</source>
        <translation>Keine gespeicherten Materialien. Mit „Offline speichern“ bei einem Lernmaterial können Sie es ohne Verbindung lesen.</translation>
    </message>
    <message>
        <source>Storage limit</source>
        <translation>Speichergrenze</translation>
    </message>
    <message>
        <source>Remove all</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Saved materials</source>
        <translation>Gespeicherte Materialien</translation>
    </message>
    <message>
        <source>Remove course</source>
        <translation>Kurs entfernen</translation>
    </message>
    <message>
        <source>Saving for offline</source>
        <translation>Wird offline gespeichert</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove all saved materials?</source>
        <translation>Alle gespeicherten Materialien entfernen?</translation>
    </message>
    <message>
        <source>Every saved file is deleted from this computer. You can save them again when you are online.</source>
        <translation>Alle gespeicherten Dateien werden von diesem Computer gelöscht. Sie können sie wieder speichern, sobald Sie online sind.</translation>
    </message>
</context>
<context>
    <name>DownloadsController</name>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 of %2 used</source>
        <translation>%1 von %2 belegt</translation>
    </message>
    <message>
        <source>The storage limit removed: %1</source>
        <translation>Wegen der Speichergrenze entfernt: %1</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
</context>
<context>
    <name>DynamicForm</name>
    <message>
        <source>Submit</source>
        <translation>Absenden</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
</context>
<context>
    <name>DynamicFormController</name>
    <message>
        <source>Your form could not be sent. Please try again.</source>
        <translation>Ihr Formular konnte nicht gesendet werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Fields must not be empty</source>
        <translation>Felder dürfen nicht leer sein</translation>
    </message>
</context>
<context>
    <name>EditProfileController</name>
    <message>
        <source>Fields must not be empty</source>
        <translation>Felder dürfen nicht leer sein</translation>
    </message>
    <message>
        <source>No camera was found on this device</source>
        <translation>Auf diesem Gerät wurde keine Kamera gefunden</translation>
    </message>
</context>
<context>
    <name>EditProfilePage</name>
    <message>
        <source>Uploading</source>
        <translation>Wird hochgeladen</translation>
    </message>
    <message>
        <source>Change profile picture</source>
        <translation>Profilbild ändern</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Enter First Name</source>
        <translation>Vorname eingeben</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Enter Last Name</source>
        <translation>Nachname eingeben</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Enter Username</source>
        <translation>Benutzername eingeben</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Enter Email</source>
        <translation>E-Mail eingeben</translation>
    </message>
    <message>
        <source>Phone Number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Enter Phone Number</source>
        <translation>Telefonnummer eingeben</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Stadt</translation>
    </message>
    <message>
        <source>Enter City</source>
        <translation>Stadt eingeben</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Land</translation>
    </message>
    <message>
        <source>Enter Country</source>
        <translation>Land eingeben</translation>
    </message>
    <message>
        <source>Saving</source>
        <translation>Wird gespeichert</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Pick Image From</source>
        <translation>Bild auswählen aus</translation>
    </message>
    <message>
        <source>From Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>From Gallery</source>
        <translation>Galerie</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)</source>
        <translation>Bilder (*.png *.jpg *.jpeg *.gif *.bmp *.webp)</translation>
    </message>
    <message>
        <source>Edit Profile</source>
        <translation>Profil bearbeiten</translation>
    </message>
</context>
<context>
    <name>ErrorPage</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>ExamRow</name>
    <message>
        <source>Exam</source>
        <translation>Prüfung</translation>
    </message>
</context>
<context>
    <name>ExamRowChoiceSheet</name>
    <message>
        <source>Select option</source>
        <translation>Option auswählen</translation>
    </message>
    <message>
        <source>Attempt</source>
        <translation>Prüfung starten</translation>
    </message>
    <message>
        <source>View Results</source>
        <translation>Ergebnisse anzeigen</translation>
    </message>
</context>
<context>
    <name>FailureView</name>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>ForgetPasswordController</name>
    <message>
        <source>Some error occurred</source>
        <translation>Ein Fehler ist aufgetreten</translation>
    </message>
    <message>
        <source>User Verification Succesfully</source>
        <translation>Benutzer erfolgreich verifiziert</translation>
    </message>
    <message>
        <source>Password Reseted Succesfully</source>
        <translation>Passwort erfolgreich zurückgesetzt</translation>
    </message>
</context>
<context>
    <name>ForgotPasswordEmailController</name>
    <message>
        <source>Fields must not be empty</source>
        <translation>Felder dürfen nicht leer sein</translation>
    </message>
</context>
<context>
    <name>ForgotPasswordEmailPanel</name>
    <message>
        <source>Forgot Password</source>
        <translation>Passwort vergessen</translation>
    </message>
    <message>
        <source>Enter Your Email</source>
        <translation>Geben Sie Ihre E-Mail-Adresse ein</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>Wird gesendet</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Absenden</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>GuardedWebView</name>
    <message>
        <source>This page could not be loaded.</source>
        <translation>Diese Seite konnte nicht geladen werden.</translation>
    </message>
</context>
<context>
    <name>Home</name>
    <message>
        <source>Loading</source>
        <translation>Wird geladen</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Cart</source>
        <translation>Warenkorb</translation>
    </message>
    <message>
        <source>Assalam U Alikum</source>
        <translation>Assalam U Alikum</translation>
    </message>
    <message>
        <source>Find Your Courses</source>
        <translation>Finden Sie Ihre Kurse</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
</context>
<context>
    <name>InAppVideoPlayer</name>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Seek</source>
        <translation>Wiedergabeposition</translation>
    </message>
    <message>
        <source>Playback speed</source>
        <translation>Wiedergabegeschwindigkeit</translation>
    </message>
    <message>
        <source>Exit full screen</source>
        <translation>Vollbild beenden</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>This video could not be played.</source>
        <translation>Dieses Video konnte nicht abgespielt werden.</translation>
    </message>
</context>
<context>
    <name>LiveClassItem</name>
    <message>
        <source>Content access not allowed</source>
        <translation>Zugriff auf Inhalt nicht erlaubt</translation>
    </message>
    <message>
        <source>Live Class Not Supported</source>
        <translation>Live-Sitzung wird nicht unterstützt</translation>
    </message>
    <message>
        <source>Live Class</source>
        <translation>Live-Sitzung</translation>
    </message>
</context>
<context>
    <name>LiveClassReminders</name>
    <message>
        <source>Live class starting now</source>
        <translation>Live-Kurs beginnt jetzt</translation>
    </message>
    <message>
        <source>Live class in %1 minutes</source>
        <translation>Live-Kurs in %1 Minuten</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Beitreten</translation>
    </message>
</context>
<context>
    <name>LiveClassRow</name>
    <message>
        <source>Joining</source>
        <translation>Beitritt läuft</translation>
    </message>
    <message>
        <source>Add to calendar</source>
        <translation>Zum Kalender hinzufügen</translation>
    </message>
</context>
<context>
    <name>Loading</name>
    <message>
        <source>Loading</source>
        <translation>Wird geladen</translation>
    </message>
</context>
<context>
    <name>Login</name>
    <message>
        <source>Take the world’s best courses online from top DIVE industry partner</source>
        <translation>Belegen Sie online die weltbesten Kurse von führenden DIVE-Branchenpartnern</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Sign In With Email</source>
        <translation>Mit E-Mail anmelden</translation>
    </message>
    <message>
        <source>Sign In With Google</source>
        <translation>Mit Google anmelden</translation>
    </message>
    <message>
        <source>Sign In With Facebook</source>
        <translation>Mit Facebook anmelden</translation>
    </message>
    <message>
        <source>Sign In With Apple</source>
        <translation>Mit Apple anmelden</translation>
    </message>
    <message>
        <source>Don&apos;t Have An Account?</source>
        <translation>Sie haben noch kein Konto?</translation>
    </message>
    <message>
        <source>Create An Accpunt</source>
        <translation>Konto erstellen</translation>
    </message>
</context>
<context>
    <name>MaterialDownloader</name>
    <message>
        <source>Not enough free space on this device to save the file.</source>
        <translation>Auf diesem Gerät ist nicht genug Speicherplatz frei, um die Datei zu speichern.</translation>
    </message>
    <message>
        <source>This address may not be downloaded.</source>
        <translation>Von dieser Adresse darf nichts heruntergeladen werden.</translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation>Die Datei konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The file is too large to save.</source>
        <translation>Die Datei ist zu groß zum Speichern.</translation>
    </message>
    <message>
        <source>The server answered %1.</source>
        <translation>Der Server antwortete %1.</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>Warten auf das Netzwerk…</translation>
    </message>
    <message>
        <source>The download was stopped.</source>
        <translation>Der Download wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The downloaded file is incomplete; it was not kept.</source>
        <translation>Die heruntergeladene Datei ist unvollständig; sie wurde nicht behalten.</translation>
    </message>
    <message>
        <source>The downloaded file is damaged; it was not kept.</source>
        <translation>Die heruntergeladene Datei ist beschädigt; sie wurde nicht behalten.</translation>
    </message>
</context>
<context>
    <name>MyCourses</name>
    <message>
        <source>User menu</source>
        <translation>Benutzermenü</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>My Courses</source>
        <translation>Meine Kurse</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>Erinnerungen</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>My
Courses</source>
        <translation>Meine
Kurse</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>Wird geladen</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
</context>
<context>
    <name>MyCoursesController</name>
    <message>
        <source>Enrolled (%1)</source>
        <translation>Eingeschrieben (%1)</translation>
    </message>
    <message>
        <source>Unenrolled (%1)</source>
        <translation>Abgemeldet (%1)</translation>
    </message>
    <message>
        <source>Expired (%1)</source>
        <translation>Abgelaufen (%1)</translation>
    </message>
    <message>
        <source>No enrolled courses</source>
        <translation>Keine eingeschriebenen Kurse</translation>
    </message>
    <message>
        <source>No unenrolled courses</source>
        <translation>Keine abgemeldeten Kurse</translation>
    </message>
    <message>
        <source>No expired courses</source>
        <translation>Keine abgelaufenen Kurse</translation>
    </message>
    <message>
        <source>Offline — saved copy from %1</source>
        <translation>Offline – gespeicherte Kopie vom %1</translation>
    </message>
</context>
<context>
    <name>MyLinearProgressIndicator</name>
    <message>
        <source>Loading</source>
        <translation>Wird geladen</translation>
    </message>
</context>
<context>
    <name>OfflineBanner</name>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>OfflineContentRow</name>
    <message>
        <source>Needs a connection</source>
        <translation>Braucht eine Verbindung</translation>
    </message>
</context>
<context>
    <name>Onboarding</name>
    <message>
        <source>Animation %1</source>
        <translation>Animation %1</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>Seite %1</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Stöbern</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmelden</translation>
    </message>
</context>
<context>
    <name>OnboardingController</name>
    <message>
        <source>Explore your
new skill today</source>
        <translation>Entdecken Sie noch heute
Ihre neue Fähigkeit</translation>
    </message>
    <message>
        <source>Setup your own
E-learning Space</source>
        <translation>Richten Sie Ihren eigenen
E-Learning-Bereich ein</translation>
    </message>
    <message>
        <source>Choose a way to
Study information</source>
        <translation>Wählen Sie Ihren Weg,
Wissen zu erlernen</translation>
    </message>
    <message>
        <source>Start Learning from
The best platform</source>
        <translation>Lernen Sie jetzt
auf der besten Plattform</translation>
    </message>
</context>
<context>
    <name>OtpBoxes</name>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Digit %1 of %2</source>
        <translation>Ziffer %1 von %2</translation>
    </message>
</context>
<context>
    <name>PasswordField</name>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>PrivacyPolicy</name>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
</context>
<context>
    <name>ProfileController</name>
    <message>
        <source>Support Tickets</source>
        <translation>Support-Tickets</translation>
    </message>
    <message>
        <source>Edit Your Profile</source>
        <translation>Profil bearbeiten</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Abmelden</translation>
    </message>
</context>
<context>
    <name>ProfileEditTextbox</name>
    <message>
        <source>Country code %1</source>
        <translation>Ländervorwahl %1</translation>
    </message>
</context>
<context>
    <name>ProfilePage</name>
    <message>
        <source>QR code of your user id</source>
        <translation>QR-Code Ihrer Benutzer-ID</translation>
    </message>
    <message>
        <source>Edit Your Profile</source>
        <translation>Profil bearbeiten</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
</context>
<context>
    <name>ProfilePicture</name>
    <message>
        <source>Profile picture</source>
        <translation>Profilbild</translation>
    </message>
</context>
<context>
    <name>PullToRefresh</name>
    <message>
        <source>Refreshing</source>
        <translation>Wird aktualisiert</translation>
    </message>
</context>
<context>
    <name>RatingBadge</name>
    <message>
        <source>n/a</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>Rating %1</source>
        <translation>Bewertung %1</translation>
    </message>
</context>
<context>
    <name>RecordedVideoItem</name>
    <message>
        <source>%1 h </source>
        <translation>%1 Std. </translation>
    </message>
    <message>
        <source>%1 min </source>
        <translation>%1 Min. </translation>
    </message>
    <message>
        <source>Mode not found</source>
        <translation>Wiedergabemodus nicht gefunden</translation>
    </message>
</context>
<context>
    <name>Register</name>
    <message>
        <source>Register Student</source>
        <translation>Registrierung</translation>
    </message>
    <message>
        <source>Register Your Account</source>
        <translation>Registrieren Sie Ihr Konto</translation>
    </message>
    <message>
        <source>Enter Your First Name</source>
        <translation>Geben Sie Ihren Vornamen ein</translation>
    </message>
    <message>
        <source>Enter Your Last Name</source>
        <translation>Geben Sie Ihren Nachnamen ein</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Enter Your Phone</source>
        <translation>Geben Sie Ihre Telefonnummer ein</translation>
    </message>
    <message>
        <source>Invalid Mobile Number</source>
        <translation>Ungültige Mobilnummer</translation>
    </message>
    <message>
        <source>Enter Your Email</source>
        <translation>Geben Sie Ihre E-Mail-Adresse ein</translation>
    </message>
    <message>
        <source>Enter Password</source>
        <translation>Passwort eingeben</translation>
    </message>
    <message>
        <source>Enter Confirm Password</source>
        <translation>Passwort bestätigen</translation>
    </message>
    <message>
        <source>Enter City</source>
        <translation>Stadt eingeben</translation>
    </message>
    <message>
        <source>I agree to the Terms of use and Privacy Policy.</source>
        <translation>Ich stimme den Nutzungsbedingungen und der Datenschutzerklärung zu.</translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Registrieren</translation>
    </message>
    <message>
        <source>Already Have An Account?</source>
        <translation>Sie haben bereits ein Konto?</translation>
    </message>
    <message>
        <source>Login Here</source>
        <translation>Hier anmelden</translation>
    </message>
</context>
<context>
    <name>RegisterController</name>
    <message>
        <source>Accounts are created by your institution. Please sign in with the details they gave you.</source>
        <translation>Konten werden von Ihrer Bildungseinrichtung erstellt. Bitte melden Sie sich mit den Zugangsdaten an, die Sie von ihr erhalten haben.</translation>
    </message>
</context>
<context>
    <name>RegistrationExtraFieldGenerator</name>
    <message>
        <source>Enter %1</source>
        <translation>%1 eingeben</translation>
    </message>
</context>
<context>
    <name>ResetPasswordPanel</name>
    <message>
        <source>Reset Password</source>
        <translation>Passwort zurücksetzen</translation>
    </message>
    <message>
        <source>Enter the password to reset</source>
        <translation>Geben Sie das neue Passwort ein</translation>
    </message>
    <message>
        <source>Enter Your Password</source>
        <translation>Geben Sie Ihr Passwort ein</translation>
    </message>
    <message>
        <source>Resetting</source>
        <translation>Wird zurückgesetzt</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>SaveForOfflineButtons</name>
    <message>
        <source>Save for offline</source>
        <translation>Offline speichern</translation>
    </message>
    <message>
        <source>Saving for offline</source>
        <translation>Wird offline gespeichert</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Saved for offline</source>
        <translation>Offline gespeichert</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>SavedMaterialAction</name>
    <message>
        <source>This material cannot be saved</source>
        <translation>Dieses Material kann nicht gespeichert werden</translation>
    </message>
    <message>
        <source>No application on this computer opens this document</source>
        <translation>Kein Programm auf diesem Computer öffnet dieses Dokument</translation>
    </message>
    <message>
        <source>Signing out removes the materials saved for offline reading from this computer (%1 saved).</source>
        <translation>Beim Abmelden werden die offline gespeicherten Materialien von diesem Computer entfernt (%1 gespeichert).</translation>
    </message>
</context>
<context>
    <name>SessionWatcher</name>
    <message>
        <source>Session Expired</source>
        <translation>Sitzung abgelaufen</translation>
    </message>
    <message>
        <source>Please login again</source>
        <translation>Bitte melden Sie sich erneut an</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Setting</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Theme Settings</source>
        <translation>Design-Einstellungen</translation>
    </message>
    <message>
        <source>Switch Dark Theme</source>
        <translation>Dunkles Design</translation>
    </message>
    <message>
        <source>App Version</source>
        <translation>App-Version</translation>
    </message>
    <message>
        <source>Class Reminders</source>
        <translation>Erinnerungen an Live-Kurse</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>%1 minutes before</source>
        <translation>%1 Minuten vorher</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>Keep running in the tray</source>
        <translation>Im Infobereich weiterlaufen</translation>
    </message>
</context>
<context>
    <name>SettingController</name>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
</context>
<context>
    <name>SignInController</name>
    <message>
        <source>Some error occurred</source>
        <translation>Ein Fehler ist aufgetreten</translation>
    </message>
    <message>
        <source>Fields must not be empty</source>
        <translation>Felder dürfen nicht leer sein</translation>
    </message>
</context>
<context>
    <name>SignInWithEmail</name>
    <message>
        <source>Login To Your Account</source>
        <translation>Melden Sie sich bei Ihrem Konto an</translation>
    </message>
    <message>
        <source>Enter Your Email / Username / Phone</source>
        <translation>E-Mail / Benutzername / Telefonnummer eingeben</translation>
    </message>
    <message>
        <source>Enter Password</source>
        <translation>Passwort eingeben</translation>
    </message>
    <message>
        <source>Forgot Password ?</source>
        <translation>Passwort vergessen?</translation>
    </message>
    <message>
        <source>Authenticating</source>
        <translation>Anmeldung läuft</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
</context>
<context>
    <name>SignOutConfirmation</name>
    <message>
        <source>Sign out?</source>
        <translation>Abmelden?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Abmelden</translation>
    </message>
</context>
<context>
    <name>SkeletonLoadingContent</name>
    <message>
        <source>Loading</source>
        <translation>Wird geladen</translation>
    </message>
</context>
<context>
    <name>SkeletonLoadingDetail</name>
    <message>
        <source>Loading</source>
        <translation>Wird geladen</translation>
    </message>
</context>
<context>
    <name>SkeletonLoadingListTile</name>
    <message>
        <source>Loading</source>
        <translation>Wird geladen</translation>
    </message>
</context>
<context>
    <name>SplashController</name>
    <message>
        <source>Kindly update your application to latest from playstore.</source>
        <translation>Bitte aktualisieren Sie die App im Play Store auf die neueste Version.</translation>
    </message>
    <message>
        <source>Kindly update your application to latest from appstore.</source>
        <translation>Bitte aktualisieren Sie die App im App Store auf die neueste Version.</translation>
    </message>
</context>
<context>
    <name>StatusBadge</name>
    <message>
        <source>Status %1</source>
        <translation>Status %1</translation>
    </message>
</context>
<context>
    <name>StudyMaterialContentView</name>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
</context>
<context>
    <name>StudyMaterialPdfViewer</name>
    <message>
        <source>Error reading file.</source>
        <translation>Fehler beim Lesen der Datei.</translation>
    </message>
    <message>
        <source>Search in document</source>
        <translation>Im Dokument suchen</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>Previous match</source>
        <translation>Vorheriger Treffer</translation>
    </message>
    <message>
        <source>Next match</source>
        <translation>Nächster Treffer</translation>
    </message>
    <message>
        <source>Close search</source>
        <translation>Suche schließen</translation>
    </message>
</context>
<context>
    <name>StudyMaterialRow</name>
    <message>
        <source>Study Material</source>
        <translation>Lernmaterial</translation>
    </message>
</context>
<context>
    <name>SupportTicket</name>
    <message>
        <source>My Support Tickets</source>
        <translation>Meine Support-Tickets</translation>
    </message>
    <message>
        <source>Create and track support requests as needed. You can view and access requests</source>
        <translation>Erstellen und verfolgen Sie Supportanfragen nach Bedarf. Sie können Ihre Anfragen ansehen und aufrufen.</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Service %1</source>
        <translation>Dienst %1</translation>
    </message>
    <message>
        <source>Status %1</source>
        <translation>Status %1</translation>
    </message>
    <message>
        <source>No tickets found</source>
        <translation>Keine Tickets gefunden</translation>
    </message>
    <message>
        <source>Tickets</source>
        <translation>Tickets</translation>
    </message>
    <message>
        <source>Add ticket</source>
        <translation>Ticket hinzufügen</translation>
    </message>
</context>
<context>
    <name>SupportTicketController</name>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Opened</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>Geschlossen</translation>
    </message>
</context>
<context>
    <name>SupportTicketDetail</name>
    <message>
        <source>Ticket Details</source>
        <translation>Ticketdetails</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Correspondence</source>
        <translation>Korrespondenz</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Antworten</translation>
    </message>
    <message>
        <source>Enter here...</source>
        <translation>Hier eingeben …</translation>
    </message>
    <message>
        <source>Send Reply</source>
        <translation>Antwort senden</translation>
    </message>
    <message>
        <source>Close the Ticket</source>
        <translation>Ticket schließen</translation>
    </message>
</context>
<context>
    <name>SupportTicketDetailController</name>
    <message>
        <source>Created at: %1</source>
        <translation>Erstellt am: %1</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen …</translation>
    </message>
    <message>
        <source>Your reply was not sent. Please try again.</source>
        <translation>Ihre Antwort wurde nicht gesendet. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The ticket was not closed. Please try again.</source>
        <translation>Das Ticket wurde nicht geschlossen. Bitte versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>TicketTexts</name>
    <message>
        <source>Last action: %1 %2</source>
        <translation>Letzte Aktion: %1 %2</translation>
    </message>
    <message>
        <source>Last Modification: %1 %2 %3</source>
        <translation>Letzte Änderung: %1 %2 %3</translation>
    </message>
    <message>
        <source>From %1 %2</source>
        <translation>Von %1 %2</translation>
    </message>
</context>
<context>
    <name>TrainersRow</name>
    <message>
        <source>Trainer picture</source>
        <translation>Trainerbild</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>UpcomingContentUI</name>
    <message>
        <source>No upcoming events</source>
        <translation>Keine bevorstehenden Termine</translation>
    </message>
    <message>
        <source>Upcoming live classes</source>
        <translation>Bevorstehende Live-Sitzungen</translation>
    </message>
    <message>
        <source>Export to calendar</source>
        <translation>In den Kalender exportieren</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>Erinnerungen</translation>
    </message>
</context>
<context>
    <name>UpdatePrompt</name>
    <message>
        <source>App is not up to date</source>
        <translation>App ist nicht aktuell</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
</context>
<context>
    <name>VerifyOTPPanel</name>
    <message>
        <source>Verify OTP</source>
        <translation>Code bestätigen</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>Wird überprüft</translation>
    </message>
    <message>
        <source>Resend</source>
        <translation>Erneut senden</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>VerifyOtpController</name>
    <message>
        <source>Enter the code sent to the phone</source>
        <translation>Geben Sie den an Ihr Telefon gesendeten Code ein</translation>
    </message>
    <message>
        <source>Enter the code sent to the email</source>
        <translation>Geben Sie den an Ihre E-Mail-Adresse gesendeten Code ein</translation>
    </message>
</context>
<context>
    <name>WebViewSheet</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Web page</source>
        <translation>Webseite</translation>
    </message>
</context>
<context>
    <name>WebviewVideoPlayerPage</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
</TS>
