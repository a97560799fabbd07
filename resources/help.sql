-- Tresko help database.
-- Create it with:  sqlite3 Help.db < help.sql
-- Table Help holds the context help shown when the mouse moves over a control;
-- the part of HelpID after the first "*" is the topic's caption.
-- Table Preferences holds the e-mail settings in exactly one row.

CREATE TABLE Help (HelpID TEXT NOT NULL PRIMARY KEY, HelpText TEXT NOT NULL);
CREATE TABLE Preferences (EmailHost TEXT, EmailName TEXT, eMail TEXT);
INSERT INTO Preferences (EmailHost, EmailName, eMail) VALUES ('', '', '');

BEGIN;

-- Data editor
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Add Event', 'Adds a new event, such as a birthday, a wedding or a holiday, to the list of events. Type a name of up to 20 characters; the new event is chosen for the photo shown.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Add From File', 'Opens the Add From File window, where you pick picture files on your disk, CD or memory card and add them to the album as new photos. It is only available while you are building the whole album.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Add From Scanner', 'Opens the Scan Photos window to scan new pictures. Mark a photo on the scanned page, improve it if you like and save it as a new photo; you can save several photos from one scan.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Add Place', 'Adds a new place, such as Home or Grandma''s house, to the list of places. Type a name of up to 20 characters; the new place is chosen for the photo shown.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Add To Sub-Album', 'Opens the Sub-Album Editor so you can put the photo shown into one of your sub-albums, or create a new sub-album for it.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Add/Update Names', 'Update opens the details of the person chosen in the names list, so you can change the screen name, first and last name, birthday and relation. Use the Add button to put a new person into the list.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Delete', 'Deletes the photo shown from the album, together with its picture file, its thumbnail and its sound. You are asked to confirm first; a deleted photo cannot be brought back.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Delete Event', 'Removes the event chosen in the Event list from the list and from every photo of the album that uses it. You are asked to confirm first.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Delete Place', 'Removes the place chosen in the Place list from the list and from every photo of the album that uses it. You are asked to confirm first.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Description', 'Write anything you want to remember about the photo: what was happening, who took it, a funny story. It is saved when you move to another photo, and you can search for words in it later.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Done', 'Closes the Data Editor. Your changes are saved, and any open Search or View Album window is updated to show them.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Edit Image', 'Opens the photo shown in the Scan Photos window, where you can rotate, crop, brighten, darken, soften or sharpen it and save it back. Photos kept on a photo CD cannot be edited.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Event', 'Choose the event at which the photo was taken. If it is not in the list yet, create it with the Add button beside the list.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Family Members', 'Chooses which people the names list below shows: Show All lists everybody, Family Members lists your own family, and choosing a family member lists the people related to that person.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Find Next Empty', 'Jumps to the next photo after the one shown that still has no event, place, year or names, so you can complete your album quickly. The search does not start over at the first photo.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Find Photo', 'Opens the Search window, where you can look for photos by event, place, people, year or description. The Data Editor stays open behind it.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Find Year', 'Helps you work out the year the photo was taken. Choose the event, the place and a name in the photo first; a table then shows every year with that person''s age and marks the years of similar photos. Click a year to use it.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Go To', 'Jumps straight to a photo by its number. Type the number shown between the navigation buttons, for example 7 to reach the seventh photo.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Mark Names', 'Marks where a person stands in the photo. Select a name in the Names In Photo list, press Mark Names and click on that person in the picture. Marked names get a * in front of them.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Names', 'The people you can put into the photo. Double-click a name, or select it and press >>, to add that person to the Names In Photo list. The list above narrows the names shown.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Names In Photo', 'The people in this photo. A * before a name means the person''s place in the photo is marked; click the name to see the marker. Double-click a name, or select it and press <<, to take the person out of the photo.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Navigation Buttons', 'Move through the photos: |<< goes to the first photo, << to the previous one, >> to the next one and >>| to the last. The box in the middle shows which photo you are on and how many there are.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Place', 'Choose the place where the photo was taken. If it is not in the list yet, create it with the Add button beside the list.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Build Album*Year', 'Type the year the photo was taken as four digits, for example 1985. Not sure? The Find Year button helps you work it out.');

-- Search window
INSERT INTO Help (HelpID, HelpText) VALUES ('Search Album*Add To Sub-Album', 'Puts photos into a sub-album: all the photos found when none is selected, otherwise only the selected ones. The Sub-Album Editor opens so you can choose or create the sub-album.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Search Album*Batch Edit', 'Changes all the selected photos at once: give them the same event, place, year or description, add people to them, or delete them. Select the photos first by clicking their thumbnails.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Search Album*Clear All Selections', 'Unselects every thumbnail you selected, on all pages of the results. The number in brackets tells how many photos are selected.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Search Album*Clear Selection', 'Unselects every item of the list above this button, so that the list no longer narrows the search.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Search Album*Description', 'Type a word or phrase to find only the photos whose description contains it. Leave the box empty to ignore descriptions.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Search Album*Done', 'Closes the Search window.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Search Album*Edit', 'Opens the Data Editor on the photos found. With one thumbnail selected the editor starts on that photo; with several selected it shows only the selected photos.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Search Album*Events', 'Click the events whose photos you want to find; click an event again to unselect it. Choosing several events finds the photos of any of them.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Search Album*From Year', 'Type a year, for example 1990, to find only the photos taken in that year or later. Leave the box empty for no lower limit.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Search Album*Names', 'Click the people you want to find; click a name again to unselect it. Choosing several people finds the photos in which any of them appears.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Search Album*Navigation Buttons', 'Page through the results, 24 photos to a page: |<< first page, << previous page, >> next page, >>| last page. The box in the middle shows which photos are on view and how many were found.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Search Album*Places', 'Click the places whose photos you want to find; click a place again to unselect it. Choosing several places finds the photos taken at any of them.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Search Album*Search', 'Finds the photos that match everything you chose in the lists and boxes above and shows them as thumbnails below. With nothing chosen, every photo of the album is found.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Search Album*Sort By', 'Choose the order of the photos found: by Year, by Place, by Event, or No Sort to keep the order in which the photos were added to the album.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Search Album*Thumbnails', 'The photos found. Click a thumbnail to select or unselect it (a yellow frame marks it); the selection is kept when you change pages. Double-click a thumbnail to see the photo full size, or point at it to see its year, place and event.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Search Album*To Year', 'Type a year, for example 1995, to find only the photos taken in that year or earlier. Leave the box empty for no upper limit.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Search Album*View', 'Shows the photos found in the View Album window, four to a page. With one thumbnail selected it opens at that photo''s page; with several selected it shows only the selected photos.');

-- Viewer
INSERT INTO Help (HelpID, HelpText) VALUES ('View Album*Done', 'Closes the View Album window.');
INSERT INTO Help (HelpID, HelpText) VALUES ('View Album*E-Mail', 'Sends the photos of this page by e-mail. If you selected a photo, only that photo is sent. You need to be connected to the internet.');
INSERT INTO Help (HelpID, HelpText) VALUES ('View Album*Edit All/Selected', 'Opens the Data Editor on the photos you are viewing. If you selected a photo by clicking it, the button reads Edit Selected and the editor starts on that photo.');
INSERT INTO Help (HelpID, HelpText) VALUES ('View Album*Names List', 'The people in this photo. Click a name to show a marker where that person stands in the photo, if the position was marked in the Data Editor.');
INSERT INTO Help (HelpID, HelpText) VALUES ('View Album*Navigation Buttons', 'Page through the photos four at a time: |<< first page, << previous page, >> next page, >>| last page. The box in the middle shows the page you are on and how many pages there are.');
INSERT INTO Help (HelpID, HelpText) VALUES ('View Album*Photos', 'Click a photo to select it and click it again to unselect it. Double-click a photo to see it full size. The small icons beside a photo show its comments and play its sound.');
INSERT INTO Help (HelpID, HelpText) VALUES ('View Album*Remove From Album', 'Opens the Sub-Album Editor on the sub-album you are viewing. There you can change the order of its photos by dragging them, or right-click a photo to remove it from the sub-album. Only available while viewing a sub-album.');
INSERT INTO Help (HelpID, HelpText) VALUES ('View Album*Zoom', 'Shows the selected photo, or the first photo of the page when none is selected, in the Zoom window, where you can enlarge it, step through the photos and run a slide show.');

-- Zoom window
INSERT INTO Help (HelpID, HelpText) VALUES ('Zoom*Navigation Buttons', 'Step through the photos one at a time: |<< first photo, << previous photo, >> next photo, >>| last photo. The box above the buttons shows the photo''s number and how many there are.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Zoom*Slide', 'Starts a slide show that moves on to the next photo by itself. Set the time between photos, 1 to 10 seconds, with the small arrows beside it. Press Stop to end the show.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Zoom*Zoom In', 'Makes the photo one and a half times larger. When it no longer fits, drag it with the mouse or use the scroll bars to look around.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Zoom*Zoom Out', 'Makes the photo smaller again, to two thirds of its size, and moves it back to the top left corner.');

-- Add From File dialog
INSERT INTO Help (HelpID, HelpText) VALUES ('Add From File*Add Files', 'Adds the selected picture files to the album as new photos. The button reads Insert Single for one file and Insert Multiple for several. Afterwards describe the new photos in the Data Editor.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Add From File*Copy Files', 'Copies the pictures into the album and leaves your original files where they are.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Add From File*Directory List', 'Double-click a folder to open it. The pictures it holds appear in the file list.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Add From File*Drive', 'Choose the drive that holds your pictures: a hard disk, a CD or a memory card.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Add From File*File List', 'The pictures in the chosen folder. Click a file to preview it. Hold Ctrl while clicking to select several files, or Shift to select a whole range.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Add From File*Help', 'Choose the drive and folder that hold your pictures, select one or more files, choose whether to copy or move them and press Insert. Tick Reduce size to shrink photo files larger than 300k.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Add From File*Move Files', 'Moves the pictures into the album: each original file is deleted once it has been added. Read-only files are left where they are.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Add From File*Transfer Method', 'Choose what happens to your original picture files: Copy Files leaves them where they are, Move Files deletes them once they are in the album.');

-- People editor
INSERT INTO Help (HelpID, HelpText) VALUES ('Name Properties*Add New', 'Adds one more new person without closing this window. Type a screen name of up to 20 characters, then fill in the person''s details.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Name Properties*Birthday', 'The birthday as month and day, MM/DD (for example 03/25), and the year of birth as four digits. With the year of birth, Find Year can show the person''s age in each year.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Name Properties*First Name', 'The person''s first name. It is kept with the person''s details; the lists show the screen name.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Name Properties*Help', 'Fill in this person''s details. The screen name is required and is what the lists show; everything else is optional. Press Done to save, or Cancel to undo your changes.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Name Properties*Last Name', 'The person''s last name. It is kept with the person''s details; the lists show the screen name.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Name Properties*Name List', 'The people of your album. Choose a name to see or change that person''s details.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Name Properties*Relation', 'Choose Family Member for someone of your own family, or the family member this person belongs with, for example a friend of your daughter. The editor''s people list can then show each family member''s relatives.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Name Properties*Screen Name', 'The name shown for this person in every list, up to 20 characters, for example Grandma Rose or Tom (cousin). Every person needs a different screen name.');

-- E-mail window
INSERT INTO Help (HelpID, HelpText) VALUES ('E-Mail*Message', 'The text of your e-mail. It already lists the photos you are sending with their year and place; replace <Type message here> with your own words.');
INSERT INTO Help (HelpID, HelpText) VALUES ('E-Mail*Recipient', 'The name and e-mail address of the person you are sending the photos to.');
INSERT INTO Help (HelpID, HelpText) VALUES ('E-Mail*Sender', 'Your name and your own e-mail address. They are remembered for the next time you send photos.');
INSERT INTO Help (HelpID, HelpText) VALUES ('E-Mail*Subject', 'The subject line of your e-mail. It starts out with the name of the album; change it as you like.');

-- Sub-Album Editor
INSERT INTO Help (HelpID, HelpText) VALUES ('Sub-Album Editor*Add Background Audio', 'Gives the sub-album music or a recorded sound that plays while it is viewed. Once a sound is set the button reads Update Background Audio, and you can change or remove it there.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Sub-Album Editor*Add New Sub-Album', 'Creates a new, empty sub-album. Type a name of up to 20 characters; then write a description and add photos to it.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Sub-Album Editor*Add Photos To Selected', 'Adds photos to the sub-album chosen in the list: the photo from the Data Editor, or your selected search results (all of them when none is selected). Photos already in the sub-album are not added twice.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Sub-Album Editor*Album Name', 'The name of the chosen sub-album, up to 20 characters. Type a new name here to rename it; it is saved when you leave the box.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Sub-Album Editor*Delete', 'Deletes the chosen sub-album and its background sound after you confirm. The photos themselves stay in your album.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Sub-Album Editor*Description', 'A description of the sub-album, up to 1000 characters: what it is about, or who it is for.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Sub-Album Editor*DragDrop', 'The photos of the sub-album in their order. Drag a photo onto another one to move it there; hold it near the top or bottom edge to scroll. Right-click a photo to remove it from the sub-album.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Sub-Album Editor*Help', 'Choose a sub-album from the list or create a new one. You can rename it, describe it, give it background music, add photos and change their order by dragging. Press Done when you are finished; the order is saved.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Sub-Album Editor*Sort options', 'Arranges the photos of the sub-album by year, event, place or scan order. This replaces any order you made by dragging the photos.');
INSERT INTO Help (HelpID, HelpText) VALUES ('Sub-Album Editor*Sub-Album List', 'Your sub-albums. Click one to see its name, description and photos.');

COMMIT;
