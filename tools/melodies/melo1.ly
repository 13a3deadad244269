\version "2.24.0"
% "Unsere Heimat": our own tune for the entry, a plain children's song in G major,
% 3/4. Four phrases (the last two sung again); the left hand holds the bass note of
% each bar and adds a soft chord on beats two and three.

\header {
  title = "Unsere Heimat"
  subtitle = "Sonvirel, MELO1"
  tagline = ##f
}

homeTune = {
  g'4 a' b' | c'' b' a' | b' a' g' | a'2. |
  g'4 a' b' | c'' b' a' | b'8 c'' d''4 a' | g'2. |
}
homeBass = {
  g,2. | c | g, | d | g, | a, | d | g, |
}
homeChords = {
  r4 <b d'> q | r <c' e'> q | r <b d'> q | r <fis a> q |
  r4 <b d'> q | r <c' e'> q | r <c' fis'> q | r <b d'> q |
}

hillTune = {
  d''4 d'' e'' | d'' c'' b' | c'' c'' d'' | c'' b' a' |
  b'4 c'' d'' | e'' d'' b' | a'8 b' c''4 a' | g'2. |
}
hillBass = {
  g,2. | e | a, | d | g, | c | d | g, |
}
hillChords = {
  r4 <b d'> q | r <g b> q | r <c' e'> q | r <c' fis'> q |
  r4 <b d'> q | r <c' e'> q | r <c' fis'> q | r <b d'> q |
}

right = {
  \key g \major \time 3/4
  \homeTune
  \repeat volta 2 { \hillTune }
  % A last held chord to close.
  <g' b'>2 r4 \bar "|."
}
left = {
  \key g \major \time 3/4 \clef bass
  << { \homeChords \repeat volta 2 { \hillChords } r2. }
     \\ { \homeBass \repeat volta 2 { \hillBass } <g, d>2 r4 } >>
}

music = \new PianoStaff << \new Staff \right \new Staff \left >>

\score { \music \layout { } }
% B is a quarter note: 83 a minute lasts the player's 720 ms.
\score { \unfoldRepeats \music \midi { \tempo 4 = 83 } }
